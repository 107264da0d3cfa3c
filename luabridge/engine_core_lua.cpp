#include "luabridge/engine_core_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/engine.h"
#include "engine/events/current_input.h"
#include "engine/log.h"
#include "engine/physics/layer_names.h"
#include "engine/preferences.h"
#include "engine/scene_directory.h"
#include "engine/screen.h"
#include "engine/system_info.h"
#include "engine/transform.h"
#include "host/game_core_config.h"
#include "luabridge/lua_engine_callbacks.h"
#include "luabridge/transform_ref.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using TransformRef = std::shared_ptr<Transform>;

Engine& Current() {
  return Engine::Current();
}

TransformRef ParentOf(const Transform& t) {
  Transform* parent = t.Parent();
  return parent ? TransformOf(parent->Owner()) : nullptr;
}

// "a/b/c": a child, its child, and so on; null when any step is missing.
TransformRef FindPath(Transform& t, const std::string& path) {
  Transform* at = &t;
  size_t start = 0;
  while (at != nullptr && start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    auto child = at->Owner().FindChild(path.substr(start, slash - start));
    at = child ? &child->GetTransform() : nullptr;
    start = slash + 1;
  }
  return at ? TransformOf(at->Owner()) : nullptr;
}

void RegisterTransform() {
  using engine::Quaternion;
  scripting::RegisterValueType<Quaternion>("Engine.Quaternion", [](auto& t) {
    t.Constructor();
    t.template Constructor<float, float, float, float>();
    t.Field("x", &Quaternion::x);
    t.Field("y", &Quaternion::y);
    t.Field("z", &Quaternion::z);
    t.Field("w", &Quaternion::w);
    t.StaticProperty("identity", &Quaternion::Identity);
    t.StaticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler({x, y, z}); });
    t.StaticMethod("Euler", [](Vector3 degrees) { return Quaternion::Euler(degrees); });
    t.StaticMethod("AngleAxis", &Quaternion::AngleAxis);
    t.StaticMethod("Inverse", [](const Quaternion& q) { return q.Inverse(); });
    t.Property("eulerAngles", &Quaternion::EulerAngles);
    t.Method("Rotate", [](const Quaternion& q, Vector3 v) { return q * v; });
    t.StaticMethod("LookRotation", [](Vector3 forward, std::optional<Vector3> up) {
      return Quaternion::LookRotation(forward, up.value_or(Vector3{0, 1, 0}));
    });
  });

  scripting::RegisterHostType<Transform>("Engine.Transform", [](auto& t) {
    t.Property("sceneObject", [](const Transform& tr) {
      return std::static_pointer_cast<SceneObject>(tr.Owner().shared_from_this());
    });
    t.Property("position", &Transform::Position, &Transform::SetPosition);
    t.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    t.Property("rotation", &Transform::Rotation, &Transform::SetRotation);
    t.Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
    t.Property(
        "eulerAngles", [](const Transform& tr) { return tr.Rotation().EulerAngles(); },
        [](Transform& tr, Vector3 degrees) { tr.SetRotation(engine::Quaternion::Euler(degrees)); });
    t.Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
    t.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
    t.Property("worldScale", &Transform::WorldScale);
    // Setting the parent keeps the world placement, as SetParent does by default.
    t.Property("parent", &ParentOf,
               [](Transform& tr, const TransformRef& parent) { tr.SetParent(parent.get(), true); });
    t.Method("SetParent",
             [](Transform& tr, const TransformRef& parent) { tr.SetParent(parent.get(), true); });
    t.Method("SetParent", [](Transform& tr, const TransformRef& parent, bool world_stays) {
      tr.SetParent(parent.get(), world_stays);
    });
    t.Property("childCount",
               [](const Transform& tr) { return static_cast<int64_t>(tr.ChildCount()); });
    t.Method("GetChild", [](const Transform& tr, int64_t index) {
      if (index < 0 || index >= static_cast<int64_t>(tr.ChildCount()))
        throw std::out_of_range("GetChild: no child " + std::to_string(index) + " (" +
                                std::to_string(tr.ChildCount()) + " children)");
      return TransformOf(tr.Child(static_cast<size_t>(index)).Owner());
    });
    t.Method("Find", &FindPath);
    t.Method("GetSiblingIndex", &Transform::SiblingIndex);
    t.Method("SetSiblingIndex", &Transform::SetSiblingIndex);
    t.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
    t.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
    t.Method("TransformPoint", &Transform::TransformPoint);
    t.Method("InverseTransformPoint", &Transform::InverseTransformPoint);
    t.Method("TransformDirection", &Transform::TransformDirection);
    t.Method("InverseTransformDirection", &Transform::InverseTransformDirection);
    t.Property("forward", [](const Transform& tr) { return tr.TransformDirection({0, 0, 1}); });
    t.Property("right", [](const Transform& tr) { return tr.TransformDirection({1, 0, 0}); });
    t.Property("up", [](const Transform& tr) { return tr.TransformDirection({0, 1, 0}); });
    t.Method("LookAt", [](Transform& tr, Vector3 target, std::optional<Vector3> up) {
      tr.LookAt(target, up.value_or(Vector3{0, 1, 0}));
    });
    t.Method("LookAt", [](Transform& tr, const std::shared_ptr<Transform>& target,
                          std::optional<Vector3> up) {
      tr.LookAt(target->Position(), up.value_or(Vector3{0, 1, 0}));
    });
  });
}

void RegisterApplication() {
  using engine::RuntimePlatform;
  scripting::RegisterEnum<RuntimePlatform>("Engine.RuntimePlatform",
                                           {{"Linux", RuntimePlatform::Linux},
                                            {"Windows", RuntimePlatform::Windows},
                                            {"MacOS", RuntimePlatform::MacOS},
                                            {"Android", RuntimePlatform::Android},
                                            {"IOS", RuntimePlatform::IOS}});
  using engine::Reachability;
  scripting::RegisterEnum<Reachability>("Engine.NetworkReachability",
                                        {{"None", Reachability::None},
                                         {"Carrier", Reachability::Carrier},
                                         {"LocalAreaNetwork", Reachability::LocalAreaNetwork}});
  scripting::RegisterStaticClass("Engine.Application", [](scripting::StaticClassBuilder& t) {
    t.StaticProperty("platform", [] { return engine::CurrentPlatform(); });
    t.StaticProperty("isMobilePlatform",
                     [] { return engine::IsMobilePlatform(engine::CurrentPlatform()); });
    t.StaticProperty("isPlaying", [] {
      Engine* e = Engine::CurrentOrNull();
      return e != nullptr && !e->HasQuit();
    });
    t.StaticProperty("persistentDataFolder",
                     [] { return Current().PersistentDataFolder().string(); });
    t.StaticProperty("streamingFilesFolder", [] { return Current().StreamingRoot().string(); });
    t.StaticProperty("buildResourcesFolder",
                     [] { return Current().BuildResources().Root().string(); });
    t.StaticProperty("version", [] { return host::GameCoreConfig::GetCoreConfigClientVersion(); });
    t.StaticProperty("identifier", [] { return host::GameCoreConfig::GetAppId(); });
    t.StaticProperty(
        "targetFrameRate", [] { return Current().Settings().target_frame_rate; },
        [](int rate) { Current().Settings().target_frame_rate = rate; });
    t.StaticProperty(
        "runInBackground", [] { return Current().Settings().run_in_background; },
        [](bool run) { Current().Settings().run_in_background = run; });
    t.StaticProperty("networkReachability", [] { return Current().NetworkReachability(); });
    t.StaticMethod("Quit", [] { Current().RequestQuit(); });
  });
}

void RegisterScreenAndTime() {
  using engine::ScreenOrientation;
  scripting::RegisterEnum<ScreenOrientation>(
      "Engine.ScreenOrientation", {{"Portrait", ScreenOrientation::Portrait},
                                   {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                                   {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                                   {"LandscapeRight", ScreenOrientation::LandscapeRight}});
  scripting::RegisterStaticClass("Engine.Screen", [](scripting::StaticClassBuilder& t) {
    t.StaticProperty("width", [] { return Current().ScreenWidth(); });
    t.StaticProperty("height", [] { return Current().ScreenHeight(); });
    t.StaticProperty("dpi", [] { return engine::kScreenDpi; });
    t.StaticProperty(
        "sleepTimeout", [] { return Current().SleepTimeout(); },
        [](int seconds) { Current().SetSleepTimeout(seconds); });
    t.Constant("NeverSleep", engine::kNeverSleep);
    t.Constant("SystemSetting", engine::kSystemSleepSetting);
    t.StaticProperty("orientation", [] {
      return engine::OrientationOf(Current().ScreenWidth(), Current().ScreenHeight());
    });
  });

  scripting::RegisterStaticClass("Engine.Time", [](scripting::StaticClassBuilder& t) {
    auto scale = [] { return Current().Settings().time_scale.Scale(); };
    t.StaticProperty(
        "time", [] { return Current().Settings().time_scale.ScaledTime(Current().Clock().time); });
    t.StaticProperty("deltaTime", [scale] { return Current().Clock().delta * scale(); });
    t.StaticProperty("smoothedDeltaTime",
                     [scale] { return Current().Clock().smooth_delta * scale(); });
    t.StaticProperty("unscaledTime", [] { return Current().Clock().time; });
    t.StaticProperty("unscaledDeltaTime", [] { return Current().Clock().delta; });
    t.StaticProperty("fixedDeltaTime", [] { return Current().Clock().fixed_delta; });
    t.StaticProperty("timeScale", scale, [](double s) {
      Current().Settings().time_scale.SetScale(s, Current().Clock().time);
    });
    t.StaticProperty("frameCount",
                     [] { return static_cast<int64_t>(Current().Clock().frame_count); });
    t.StaticProperty("realTimeSinceStart", [] { return Current().RealTimeSinceStart(); });
  });
}

void RegisterInput() {
  using engine::TouchPhase;
  using engine::TouchRecord;
  scripting::RegisterEnum<TouchPhase>("Engine.TouchPhase", {{"Began", TouchPhase::Began},
                                                            {"Moved", TouchPhase::Moved},
                                                            {"Stationary", TouchPhase::Stationary},
                                                            {"Ended", TouchPhase::Ended},
                                                            {"Canceled", TouchPhase::Canceled}});
  scripting::RegisterValueType<TouchRecord>("Engine.Touch", [](auto& t) {
    t.Constructor();
    t.Field("fingerId", &TouchRecord::fingerId);
    t.Field("position", &TouchRecord::position);
    t.Field("deltaPosition", &TouchRecord::deltaPosition);
    t.Field("phase", &TouchRecord::phase);
  });
  using engine::CurrentInput;
  scripting::RegisterStaticClass("Engine.Input", [](scripting::StaticClassBuilder& t) {
    t.StaticProperty("touchCount", [] {
      auto input = CurrentInput();
      return input ? input->TouchCount() : 0;
    });
    t.StaticProperty("touchSupported", [] {
      auto input = CurrentInput();
      return input && input->touchSupported;
    });
    t.StaticProperty("mousePresent", [] {
      auto input = CurrentInput();
      return input && input->mousePresent;
    });
    t.StaticMethod("GetTouch", [](int64_t index) {
      auto input = CurrentInput();
      auto touches = input ? input->Touches() : std::vector<TouchRecord>{};
      if (index < 0 || index >= static_cast<int64_t>(touches.size()))
        throw std::out_of_range("GetTouch: no touch " + std::to_string(index) + " (" +
                                std::to_string(touches.size()) + " touches)");
      return touches[static_cast<size_t>(index)];
    });
    t.StaticProperty("touches", [] {
      auto input = CurrentInput();
      return input ? input->Touches() : std::vector<TouchRecord>{};
    });
    t.StaticProperty("mousePosition", [] {
      auto input = CurrentInput();
      return input ? engine::ToVector3(input->MousePosition()) : Vector3{};
    });
    t.StaticProperty("mouseScrollDelta", [] {
      auto input = CurrentInput();
      return input ? input->MouseScrollDelta() : engine::Vector2{};
    });
    // Buttons other than 0, 1 and 2 are an error even without an input source.
    auto button = [](bool (engine::InputSource::*read)(int) const) {
      return [read](int b) {
        if (b < 0 || b > 2)
          throw std::invalid_argument("mouse button " + std::to_string(b) + " is not 0, 1 or 2");
        auto input = CurrentInput();
        return input && ((*input).*read)(b);
      };
    };
    t.StaticMethod("IsMouseButtonHeld", button(&engine::InputSource::IsMouseButtonHeld));
    t.StaticMethod("WasMouseButtonPressed", button(&engine::InputSource::WasMouseButtonPressed));
    t.StaticMethod("WasMouseButtonReleased", button(&engine::InputSource::WasMouseButtonReleased));
    t.StaticMethod("GetAxisRaw", [](const std::string& name) {
      auto input = CurrentInput();
      return input ? input->GetAxisRaw(name) : 0.0f;
    });
    auto named = [](bool (engine::InputSource::*read)(const std::string&) const) {
      return [read](const std::string& name) {
        auto input = CurrentInput();
        return input && ((*input).*read)(name);
      };
    };
    t.StaticMethod("GetButton", named(&engine::InputSource::GetButton));
    t.StaticMethod("GetButtonDown", named(&engine::InputSource::GetButtonDown));
    t.StaticMethod("GetButtonUp", named(&engine::InputSource::GetButtonUp));
  });
}

// Any Lua value as text, without metamethods (which could raise an error
// across the host's frames): strings and numbers as Lua prints them, other
// values by type and address.
struct LogText {
  std::string text;
};

}  // namespace
}  // namespace luabridge

template <>
struct scripting::Convert<luabridge::LogText> {
  static bool Fits(lua_State*, int) { return true; }
  static luabridge::LogText Get(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TSTRING:
      case LUA_TNUMBER: {
        lua_pushvalue(L, idx);  // tolstring converts a number in place: work on a copy
        size_t n = 0;
        const char* p = lua_tolstring(L, -1, &n);
        std::string text(p, n);
        lua_pop(L, 1);
        return {std::move(text)};
      }
      case LUA_TNIL:
      case LUA_TNONE:
        return {"nil"};
      case LUA_TBOOLEAN:
        return {lua_toboolean(L, idx) ? "true" : "false"};
      default: {
        char address[32];
        std::snprintf(address, sizeof address, ": %p", lua_topointer(L, idx));
        return {std::string(lua_typename(L, lua_type(L, idx))) + address};
      }
    }
  }
  static std::string Name() { return "any"; }
};

namespace luabridge {
namespace {

void RegisterServices() {
  scripting::RegisterStaticClass("Engine.SystemInformation", [](scripting::StaticClassBuilder& t) {
    t.StaticProperty("deviceModel", [] { return engine::GetDeviceFacts().model; });
    t.StaticProperty("deviceName", [] { return engine::GetDeviceFacts().name; });
    t.StaticProperty("deviceId", [] { return engine::GetDeviceFacts().unique_identifier; });
    t.StaticProperty("operatingSystem", &engine::OperatingSystem);
    t.StaticProperty("processorCount", &engine::ProcessorCount);
    t.StaticProperty("memoryMegabytes", &engine::SystemMemoryMiB);
    t.StaticProperty("graphicsDevice", [] { return std::string(engine::kGraphicsDeviceName); });
  });

  // The engine's log has plain and error lines only: a warning is a plain
  // line that says so.
  scripting::RegisterStaticClass("Engine.DebugLog", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Log", [](const LogText& m) { engine::Log::Line(m.text); });
    t.StaticMethod("LogWarning", [](const LogText& m) { engine::Log::Line("Warning: " + m.text); });
    t.StaticMethod("LogError", [](const LogText& m) { engine::Log::Error(m.text); });
  });

  scripting::RegisterStaticClass("Engine.Preferences", [](scripting::StaticClassBuilder& t) {
    auto prefs = []() -> engine::Preferences& { return Current().Prefs(); };
    t.StaticMethod("HasKey", [prefs](const std::string& k) { return prefs().HasKey(k); });
    t.StaticMethod("DeleteKey", [prefs](const std::string& k) { prefs().DeleteKey(k); });
    t.StaticMethod("DeleteAll", [prefs] { prefs().DeleteAll(); });
    t.StaticMethod("Save", [prefs] { prefs().Save(); });
    t.StaticMethod("GetInt", [prefs](const std::string& k, std::optional<int64_t> fallback) {
      return prefs().GetInt(k, fallback.value_or(0));
    });
    t.StaticMethod("SetInt", [prefs](const std::string& k, int64_t v) { prefs().SetInt(k, v); });
    t.StaticMethod("GetFloat", [prefs](const std::string& k, std::optional<double> fallback) {
      return prefs().GetFloat(k, fallback.value_or(0));
    });
    t.StaticMethod("SetFloat", [prefs](const std::string& k, double v) { prefs().SetFloat(k, v); });
    t.StaticMethod("GetString", [prefs](const std::string& k, std::optional<std::string> fallback) {
      return prefs().GetString(k, fallback.value_or(""));
    });
    t.StaticMethod("SetString", [prefs](const std::string& k, std::string v) {
      prefs().SetString(k, std::move(v));
    });
  });

  scripting::RegisterHostType<engine::TextAsset>("Engine.TextAsset", [](auto& t) {
    t.ReadOnlyField("name", &engine::TextAsset::name);
    t.ReadOnlyField("text", &engine::TextAsset::bytes);
    t.ReadOnlyField("bytes", &engine::TextAsset::bytes);
  });
  // Build resources are text assets (the file by its name) and sprites (the
  // name + ".png"); the resource folder is not listed, so there is no LoadAll.
  scripting::RegisterStaticClass("Engine.Resources", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("LoadSprite", [](const std::string& name) {
      return Current().BuildResources().LoadSprite(name);
    });
    t.StaticMethod("LoadText", [](const std::string& name) -> std::shared_ptr<engine::TextAsset> {
      auto text = Current().BuildResources().LoadText(name);
      return text ? std::make_shared<engine::TextAsset>(std::move(*text)) : nullptr;
    });
  });

  scripting::RegisterValueType<engine::LayerMask>("Engine.LayerMask", [](auto& t) {
    t.Constructor();
    t.template Constructor<int64_t>();
    t.Field("value", &engine::LayerMask::value);
    t.StaticMethod("NameToLayer", &engine::LayerFromName);
    t.StaticMethod("LayerToName", &engine::LayerName);
    // Lua passes the names as arguments or as one array.
    auto mask = [](const std::vector<std::string>& names) {
      return static_cast<int64_t>(engine::MaskOfLayers(names));
    };
    t.StaticMethod("GetMask", [mask](const std::string& a) { return mask({a}); });
    t.StaticMethod("GetMask", [mask](const std::string& a, const std::string& b) {
      return mask({a, b});
    });
    t.StaticMethod("GetMask",
                   [mask](const std::string& a, const std::string& b, const std::string& c) {
                     return mask({a, b, c});
                   });
    t.StaticMethod("GetMask", [mask](const std::string& a, const std::string& b,
                                     const std::string& c, const std::string& d) {
      return mask({a, b, c, d});
    });
    t.StaticMethod("GetMask", mask);
  });
}

// The scene-loaded notification as Lua sees it.
class SceneLoadedEvent {
 public:
  using Listener = scripting::LuaFunction<void(engine::Scene, engine::SceneLoadMode)>;
  int64_t AddListener(Listener fn) {
    if (!fn) throw std::invalid_argument("AddListener needs a function");
    auto token = Current().Scenes().SceneLoaded().AddListener(
        [fn](engine::Scene scene, engine::SceneLoadMode mode) { fn(scene, mode); });
    LuaEngineCallbacks::Of(Current()).KeepSceneListener(token);
    return static_cast<int64_t>(token);
  }
  bool RemoveListener(int64_t token) {
    LuaEngineCallbacks::Of(Current()).ForgetSceneListener(static_cast<uint64_t>(token));
    return Current().Scenes().SceneLoaded().RemoveListener(static_cast<uint64_t>(token));
  }
  // Every listener, also those the host added.
  void RemoveAllListeners() {
    LuaEngineCallbacks::Of(Current()).ForgetSceneListeners();
    Current().Scenes().SceneLoaded().RemoveAllListeners();
  }
  int64_t ListenerCount() const {
    return static_cast<int64_t>(Current().Scenes().SceneLoaded().ListenerCount());
  }
};

void RegisterScenes() {
  using engine::Scene;
  using engine::SceneLoadMode;
  scripting::RegisterEnum<SceneLoadMode>(
      "Engine.SceneLoadMode",
      {{"Single", SceneLoadMode::Single}, {"Additive", SceneLoadMode::Additive}});
  auto scenes = []() -> engine::SceneDirectory& { return Current().Scenes(); };
  scripting::RegisterValueType<Scene>("Engine.Scene", [scenes](auto& t) {
    t.Property("name", [scenes](const Scene& s) { return scenes().NameOf(s); });
    t.Property("buildIndex", [scenes](const Scene& s) { return scenes().BuildIndexOf(s); });
    t.Property("isLoaded", [scenes](const Scene& s) { return scenes().IsValid(s); });
    t.Property("rootCount", [scenes](const Scene& s) {
      return static_cast<int64_t>(scenes().RootsOf(s).size());
    });
    t.Property("handle", [](const Scene& s) { return static_cast<int64_t>(s.handle); });
    t.Method("IsValid", [scenes](const Scene& s) { return scenes().IsValid(s); });
    t.Method("GetRootObjects", [scenes](const Scene& s) { return scenes().RootsOf(s); });
  });
  scripting::RegisterHostType<SceneLoadedEvent>("Engine.SceneLoadedEvent", [](auto& t) {
    t.Method("AddListener", &SceneLoadedEvent::AddListener);
    t.Method("RemoveListener", &SceneLoadedEvent::RemoveListener);
    t.Method("RemoveAllListeners", &SceneLoadedEvent::RemoveAllListeners);
    t.Property("listenerCount", &SceneLoadedEvent::ListenerCount);
  });
  // LoadScene checks the name at once and loads at the start of the next
  // frame, so the calling code is never destroyed under its own feet.
  scripting::RegisterStaticClass("Engine.SceneManager", [scenes](scripting::StaticClassBuilder& t) {
    t.StaticMethod("LoadScene",
                   [scenes](const std::string& name, std::optional<SceneLoadMode> mode) {
                     scenes().LoadSceneAsync(name, mode.value_or(SceneLoadMode::Single));
                   });
    t.StaticMethod("LoadSceneAsync",
                   [scenes](const std::string& name, std::optional<SceneLoadMode> mode) {
                     return scenes().LoadSceneAsync(name, mode.value_or(SceneLoadMode::Single));
                   });
    t.StaticMethod("GetActiveScene", [scenes] { return scenes().ActiveScene(); });
    t.StaticMethod("GetSceneAt", [scenes](int index) { return scenes().LoadedAt(index); });
    t.StaticMethod("GetSceneByName",
                   [scenes](const std::string& name) { return scenes().LoadedByName(name); });
    t.StaticProperty("sceneCount", [scenes] { return scenes().LoadedCount(); });
    t.StaticProperty("sceneCountInBuildSettings", [scenes] { return scenes().BuildSceneCount(); });
    t.StaticProperty("sceneLoaded", [] { return std::make_shared<SceneLoadedEvent>(); });
  });
}

}  // namespace

void RegisterEngineCoreLuaTypes() {
  RegisterTransform();
  RegisterApplication();
  RegisterScreenAndTime();
  RegisterInput();
  RegisterServices();
  RegisterScenes();
}

}  // namespace luabridge
