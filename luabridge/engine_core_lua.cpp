/*
 * Exposes scene objects, components, transforms, application, screen and time facts, device
 * information, logging and preferences to Lua. One public function runs five registration helpers,
 * which describe types and static classes to the scripting layer through member pointers and
 * lambdas. Engine services are looked up when a script calls, not when the binding is made, so the
 * bindings hold no engine of their own. Searches by component type and by path are done here,
 * walking the children and parents that the scene objects report. Raw pointers and references met
 * on the way are turned into shared pointers before they go to Lua.
 */
#include "luabridge/engine_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/physics/layer_names.h"
#include "engine/physics/layers.h"
#include "engine/preferences.h"
#include "engine/scene_data/prefab.h"
#include "engine/scene_directory.h"
#include "engine/screen.h"
#include "engine/system_info.h"
#include "engine/transform.h"
#include "host/game_core_config.h"
#include "luabridge/component_types.h"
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
using ObjectRef = std::shared_ptr<SceneObject>;
using ComponentRef = std::shared_ptr<engine::Component>;
using TransformRef = std::shared_ptr<Transform>;

// Asked anew at each call and not captured, so a binding registered once follows whichever engine
// is current when the script runs.
Engine& Current() {
  return Engine::Current();
}

// The scene object an object stands for: itself, or a component's owner.
SceneObject& OwningObject(engine::Object& o) {
  // The pointer form of dynamic_cast gives null on a mismatch, so a failed test simply moves on to
  // the component case.
  if (auto* object = dynamic_cast<SceneObject*>(&o)) return *object;
  // Owner() returns a reference and so needs an owner to exist; HasOwner() is tested first, and a
  // component without one drops through to the throw.
  if (auto* component = dynamic_cast<engine::Component*>(&o); component && component->HasOwner())
    return component->Owner();
  // Reached by an object of another kind, such as an audio clip, and by a component that has no
  // owner.
  throw std::invalid_argument("only scene objects and their components are kept across scenes");
}

// Depth first, the object itself first; inactive objects only when asked.
ComponentRef InChildren(const SceneObject& o, ComponentType type, bool include_inactive) {
  // Returning here cuts off the whole subtree, not just this object, because the children are
  // visited further down. With include_inactive set the test is skipped at each level, as the flag
  // is handed down the recursion.
  if (!include_inactive && !o.ActiveInHierarchy()) return nullptr;
  // The object's own component wins over one on a descendant.
  if (auto found = GetComponentOfType(o, type)) return found;
  // The first hit ends the search. With children A and B, where A has a child A1, the order is A,
  // A1, B, so a match on A1 is returned before B is looked at.
  for (auto& child : o.Children())
    if (auto found = InChildren(*child, type, include_inactive)) return found;
  return nullptr;
}

// The object itself, then its parents up to the root.
ComponentRef InParent(const SceneObject& o, ComponentType type) {
  // Unlike InChildren, this walk makes no active test, so inactive objects on the way up are
  // searched as well. A root's null parent ends the loop.
  for (const SceneObject* at = &o; at != nullptr; at = at->Parent())
    if (auto found = GetComponentOfType(*at, type)) return found;
  return nullptr;
}

// Registers Object first, then SceneObject, Component and Behaviour, so that a base named by one
// of these types has been registered before it.
void RegisterSceneObjects() {
  scripting::RegisterHostType<engine::Object>("Engine.Object", [](auto& t) {
    // A destroyed asset answers only these members (IsNull among them).
    t.template DestroyedWhen<&engine::Object::IsReleased>();
    t.Property(
        "name", [](const engine::Object& o) { return o.Name(); },
        [](engine::Object& o, std::string name) { o.SetName(std::move(name)); });
    // Destroy has two overloads. This one takes a reference and therefore needs a real object,
    // while the one with a delay takes a shared pointer that may be nil.
    t.StaticMethod("Destroy", [](engine::Object& o) {
       engine::Engine::Current().Destroy(o);
     }).Named({"obj"});
    // With a delay: gone in the first frame that starts that many seconds
    // later (no delay: at the end of this frame).
    t.StaticMethod(
         "Destroy",
         [](const std::shared_ptr<engine::Object>& o, double seconds) {
           engine::Engine::Current().DestroyAfter(o, seconds);
         },
         scripting::Nullable<1>)
        .Named({"obj", "seconds"});
    // A component can be passed too: OwningObject maps it to its owner, so it is the whole scene
    // object that is kept.
    t.StaticMethod("KeepAcrossScenes", [](engine::Object& o) {
       engine::Engine::Current().KeepAcrossScenes(OwningObject(o));
     }).Named({"obj"});
    // Instantiate has four overloads: a scene object or a prefab as the source, with or without a
    // parent. The short forms pass a null parent and Nullable<2> admits nil in the long ones, so
    // Instantiate(x) and Instantiate(x, nil) lead to the same engine call.
    t.StaticMethod("Instantiate", [](const SceneObject& original) {
       return engine::Instantiate(original, nullptr);
     }).Named({"original"});
    t.StaticMethod(
         "Instantiate",
         [](const SceneObject& original, const ObjectRef& parent) {
           return engine::Instantiate(original, parent);
         },
         scripting::Nullable<2>)
        .Named({"original", "parent"});
    t.StaticMethod("Instantiate", [](const engine::Prefab& prefab) {
       return InstantiatePrefab(prefab, nullptr);
     }).Named({"prefab"});
    t.StaticMethod(
         "Instantiate",
         [](const engine::Prefab& prefab, const ObjectRef& parent) {
           return InstantiatePrefab(prefab, parent);
         },
         scripting::Nullable<2>)
        .Named({"prefab", "parent"});
    t.Method("GetInstanceID",
             [](const engine::Object& o) { return static_cast<int64_t>(o.InstanceId()); });
  });

  scripting::RegisterHostType<SceneObject>("Engine.SceneObject", [](auto& t) {
    t.template Base<engine::Object>();
    // Calling the type from Lua goes through the engine's CreateObject, not through a bare
    // constructor, so the engine takes part in making the object.
    t.Factory([](const std::string& name) {
       return engine::Engine::Current().CreateObject(name);
     }).Named({"name"});
    t.Factory(
         [](const std::string& name, const ObjectRef& parent) {
           return engine::Engine::Current().CreateObject(name, parent);
         },
         scripting::Nullable<2>)
        .Named({"name", "parent"});
    t.StaticMethod("Find", [](const std::string& name) {
       return engine::Engine::Current().Find(name);
     }).Named({"name"});
    // active and activeSelf share one getter, the object's own flag; of the two only active can be
    // assigned.
    t.Property("active", &SceneObject::ActiveSelf, &SceneObject::SetActive);
    t.Property("activeSelf", &SceneObject::ActiveSelf);
    t.Method("SetActive", &SceneObject::SetActive).Named({"active"});
    // TransformOf gives a shared pointer that Lua can hold, where the object's GetTransform gives
    // a plain reference.
    t.Property("transform", [](SceneObject& o) { return TransformOf(o); });
    t.Property("activeInHierarchy", &SceneObject::ActiveInHierarchy);
    t.Property("parent", &SceneObject::ParentRef, &SceneObject::SetParent, scripting::Nullable<1>);
    // The size is cast from an unsigned type to int64_t, the integer type used for counts and
    // indices in these bindings.
    t.Property("childCount",
               [](const SceneObject& o) { return static_cast<int64_t>(o.Children().size()); });
    t.Method("GetChild", [](const SceneObject& o, int64_t index) {
       const auto& children = o.Children();
       // Indices start at 0, so with 3 children 0 to 2 are valid and -1 and 3 throw. The test is
       // made on signed values, because -1 cast to size_t first would become a huge number.
       if (index < 0 || index >= static_cast<int64_t>(children.size()))
         throw std::out_of_range("GetChild: no child " + std::to_string(index) + " (" +
                                 std::to_string(children.size()) + " children)");
       return children[static_cast<size_t>(index)];
     }).Named({"index"});
    t.Method("FindChild", &SceneObject::FindChild).Named({"name"});
    t.Property("localPosition", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition);
    t.Property(
        "layer", [](const SceneObject& o) { return engine::LayerOf(o); },
        [](SceneObject& o, int layer) { engine::SetLayer(o, layer); });
    // The bound lookups return general component pointers; ReturnsInstanceOf(1) ties the result to
    // the type given as argument 1.
    t.Method("AddComponent", &AddComponentOfType).Named({"type"}).ReturnsInstanceOf(1);
    t.Method("GetComponent", &GetComponentOfType).Named({"type"}).ReturnsInstanceOf(1);
    t.Method("GetComponents", &GetComponentsOfType).Named({"type"}).ReturnsInstanceOf(1);
    // The form without a flag searches active objects only; the overload below lets the script
    // choose.
    t.Method("GetComponentInChildren",
             [](const SceneObject& o, ComponentType type) { return InChildren(o, type, false); })
        .Named({"type"})
        .ReturnsInstanceOf(1);
    t.Method("GetComponentInChildren",
             [](const SceneObject& o, ComponentType type, bool include_inactive) {
               return InChildren(o, type, include_inactive);
             })
        .Named({"type", "includeInactive"})
        .ReturnsInstanceOf(1);
    t.Method("GetComponentInParent", &InParent).Named({"type"}).ReturnsInstanceOf(1);
  });

  // Component and Behaviour serve as bases, so scripts may not add them directly. Concrete types
  // such as Engine.AudioSource are registered with LuaAdding::Allowed instead.
  RegisterComponentType<engine::Component>("Engine.Component", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Object>();
    t.Property("sceneObject", &engine::Component::OwnerRef);
    t.Property("transform", [](const engine::Component& c) { return TransformOf(c.Owner()); });
    t.Method("GetComponent", [](const engine::Component& c,
                                ComponentType type) { return GetComponentOfType(c.Owner(), type); })
        .Named({"type"})
        .ReturnsInstanceOf(1);
  });
  RegisterComponentType<engine::Behaviour>("Engine.Behaviour", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Component>();
    t.Property("enabled", &engine::Behaviour::Enabled, &engine::Behaviour::SetEnabled);
    t.Property("isActiveAndEnabled", &engine::Behaviour::IsActiveAndEnabled);
  });
}

// Parent() gives a raw pointer, so the way leads through the parent's owner to obtain a shared
// one. A transform at the root gives null.
TransformRef ParentOf(const Transform& t) {
  Transform* parent = t.Parent();
  return parent ? TransformOf(parent->Owner()) : nullptr;
}

// "a/b/c": a child, its child, and so on; null when any step is missing.
TransformRef FindPath(Transform& t, const std::string& path) {
  Transform* at = &t;
  size_t start = 0;
  // For "a/b", of size 3, the first pass has start 0 and slash 1 and looks up "a"; the second has
  // start 2 and slash 3 and looks up "b"; start is then 4 and the loop ends. Because the test is
  // <=, an empty path still makes one lookup with an empty name, and so does the end of "a/".
  while (at != nullptr && start <= path.size()) {
    // With no slash left, find returns npos, and min replaces it with the end of the path. Without
    // that, slash + 1 would wrap round to 0 and the walk would start over.
    const size_t slash = std::min(path.find('/', start), path.size());
    auto child = at->Owner().FindChild(path.substr(start, slash - start));
    // A missing child sets at to null, which ends the loop and makes the whole result null even
    // when steps remain.
    at = child ? &child->GetTransform() : nullptr;
    start = slash + 1;
  }
  return at ? TransformOf(at->Owner()) : nullptr;
}

// No base is declared for Transform here; a script gets from a transform to its object, and so to
// the object's components, through sceneObject.
void RegisterTransform() {
  scripting::RegisterHostType<Transform>("Engine.Transform", [](auto& t) {
    t.Property("sceneObject", [](const Transform& tr) {
      // shared_from_this joins the ownership that already exists instead of starting a second
      // count. The static cast is enough because the owner is a SceneObject.
      return std::static_pointer_cast<SceneObject>(tr.Owner().shared_from_this());
    });
    t.Property("position", &Transform::Position, &Transform::SetPosition);
    t.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    t.Property("rotation", &Transform::Rotation, &Transform::SetRotation);
    t.Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
    // Reading converts the world rotation to angles and assigning builds a quaternion from them.
    // Several sets of angles describe the same rotation, so the angles read back can differ from
    // those assigned.
    t.Property(
        "eulerAngles", [](const Transform& tr) { return tr.Rotation().EulerAngles(); },
        [](Transform& tr, Vector3 degrees) { tr.SetRotation(engine::Quaternion::Euler(degrees)); });
    t.Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
    t.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
    t.Property("worldScale", &Transform::WorldScale);
    // Setting the parent keeps the world placement, as SetParent does by default.
    t.Property(
        "parent", &ParentOf,
        [](Transform& tr, const TransformRef& parent) { tr.SetParent(parent.get(), true); },
        scripting::Nullable<1>);
    t.Method(
         "SetParent",
         [](Transform& tr, const TransformRef& parent) { tr.SetParent(parent.get(), true); },
         scripting::Nullable<1>)
        .Named({"parent"});
    // Here the script decides whether the world placement is kept. In both overloads a nil parent
    // arrives as an empty reference, and get() then passes a null pointer.
    t.Method(
         "SetParent",
         [](Transform& tr, const TransformRef& parent, bool world_stays) {
           tr.SetParent(parent.get(), world_stays);
         },
         scripting::Nullable<1>)
        .Named({"parent", "worldPositionStays"});
    t.Property("childCount",
               [](const Transform& tr) { return static_cast<int64_t>(tr.ChildCount()); });
    // Zero-based with the same signed range test as the scene object's GetChild, but the result is
    // the child's transform and not the child object.
    t.Method("GetChild", [](const Transform& tr, int64_t index) {
       if (index < 0 || index >= static_cast<int64_t>(tr.ChildCount()))
         throw std::out_of_range("GetChild: no child " + std::to_string(index) + " (" +
                                 std::to_string(tr.ChildCount()) + " children)");
       return TransformOf(tr.Child(static_cast<size_t>(index)).Owner());
     }).Named({"index"});
    t.Method("Find", &FindPath).Named({"path"});
    t.Method("GetSiblingIndex", &Transform::SiblingIndex);
    t.Method("SetSiblingIndex", &Transform::SetSiblingIndex).Named({"index"});
    t.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
    t.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
    t.Method("TransformPoint", &Transform::TransformPoint).Named({"position"});
    t.Method("InverseTransformPoint", &Transform::InverseTransformPoint).Named({"position"});
    t.Method("TransformDirection", &Transform::TransformDirection).Named({"direction"});
    t.Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Named({"direction"});
    // forward, right and up are worked out at each read by turning the local axes +Z, +X and +Y
    // through TransformDirection, so they follow the current rotation.
    t.Property("forward", [](const Transform& tr) { return tr.TransformDirection({0, 0, 1}); });
    t.Property("right", [](const Transform& tr) { return tr.TransformDirection({1, 0, 0}); });
    t.Property("up", [](const Transform& tr) { return tr.TransformDirection({0, 1, 0}); });
    // The overloads take either a point or another transform. The second reads the target's
    // position once, at the call, so later movement of the target is not followed. Without
    // worldUp, +Y is used.
    t.Method("LookAt", [](Transform& tr, Vector3 target, std::optional<Vector3> up) {
       tr.LookAt(target, up.value_or(Vector3{0, 1, 0}));
     }).Named({"target", "worldUp"});
    t.Method("LookAt", [](Transform& tr, const std::shared_ptr<Transform>& target,
                          std::optional<Vector3> up) {
       tr.LookAt(target->Position(), up.value_or(Vector3{0, 1, 0}));
     }).Named({"target", "worldUp"});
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
    // Asks CurrentOrNull() instead of Current(), since having no engine is a valid case here: the
    // answer is then false, as it is once the engine has quit.
    t.StaticProperty("isPlaying", [] {
      Engine* e = Engine::CurrentOrNull();
      return e != nullptr && !e->HasQuit();
    });
    // The folder properties convert the engine's path objects to plain strings for Lua.
    t.StaticProperty("persistentDataFolder",
                     [] { return Current().PersistentDataFolder().string(); });
    t.StaticProperty("streamingFilesFolder", [] { return Current().StreamingRoot().string(); });
    t.StaticProperty("buildResourcesFolder",
                     [] { return Current().BuildResources().Root().string(); });
    // version and identifier come from the host's configuration and do not go through the current
    // engine.
    t.StaticProperty("version", [] { return host::GameCoreConfig::GetCoreConfigClientVersion(); });
    t.StaticProperty("identifier", [] { return host::GameCoreConfig::GetAppId(); });
    // The value lives in the current engine's settings, as runInBackground does, so both belong to
    // that engine and not to the binding.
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
    // NeverSleep and SystemSetting are named values to use with sleepTimeout.
    t.Constant("NeverSleep", engine::kNeverSleep);
    t.Constant("SystemSetting", engine::kSystemSleepSetting);
    // Derived from the current width and height at each read, so it follows a change of size and
    // has no setter.
    t.StaticProperty("orientation", [] {
      return engine::OrientationOf(Current().ScreenWidth(), Current().ScreenHeight());
    });
  });

  scripting::RegisterStaticClass("Engine.Time", [](scripting::StaticClassBuilder& t) {
    // Captured by value in the properties below, which outlive this function. It holds no data
    // itself and reads the scale afresh at each call.
    auto scale = [] { return Current().Settings().time_scale.Scale(); };
    // Multiplying the clock by the present scale would be wrong once the scale has changed: after
    // 10 s at scale 1 and 4 s at 0.5, 14 * 0.5 gives 7 although 12 scaled seconds have passed. The
    // conversion is therefore left to time_scale.
    t.StaticProperty(
        "time", [] { return Current().Settings().time_scale.ScaledTime(Current().Clock().time); });
    // A frame's length can simply be multiplied: 0.02 s at scale 0.5 reads as 0.01, and at scale 0
    // as 0.
    t.StaticProperty("deltaTime", [scale] { return Current().Clock().delta * scale(); });
    t.StaticProperty("smoothedDeltaTime",
                     [scale] { return Current().Clock().smooth_delta * scale(); });
    t.StaticProperty("unscaledTime", [] { return Current().Clock().time; });
    t.StaticProperty("unscaledDeltaTime", [] { return Current().Clock().delta; });
    // Given as the clock holds it, without the time scale.
    t.StaticProperty("fixedDeltaTime", [] { return Current().Clock().fixed_delta; });
    t.StaticProperty("timeScale", scale, [](double s) {
      // The unscaled clock time goes along with the new scale to mark the moment of the change,
      // which the scaled time depends on.
      Current().Settings().time_scale.SetScale(s, Current().Clock().time);
    });
    t.StaticProperty("frameCount",
                     [] { return static_cast<int64_t>(Current().Clock().frame_count); });
    t.StaticProperty("realTimeSinceStart", [] { return Current().RealTimeSinceStart(); });
  });
}

// Any Lua value as text, without metamethods (which could raise an error
// across the host's frames): strings and numbers as Lua prints them, other
// values by type and address.
struct LogText {
  // An owned copy, so the text does not depend on the Lua value staying on the stack.
  std::string text;
};

}  // namespace
}  // namespace luabridge

// Lets bound functions take LogText as a parameter. The specialization has to be declared before
// its first use in RegisterServices and cannot stand inside luabridge, which is why the namespaces
// are closed above and opened again below.
template <>
struct scripting::Convert<luabridge::LogText> {
  // Accepts whatever the type is, so Get has to cope with each Lua type; its default case takes
  // those not named.
  static bool Fits(lua_State*, int) { return true; }
  static luabridge::LogText Get(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TSTRING:
      case LUA_TNUMBER: {
        lua_pushvalue(L, idx);  // tolstring converts a number in place: work on a copy
        size_t n = 0;
        const char* p = lua_tolstring(L, -1, &n);
        // Built with the explicit length so that zero bytes inside the string survive. The copy
        // must come before the pop, after which Lua may collect the converted string and leave p
        // dangling.
        std::string text(p, n);
        lua_pop(L, 1);
        return {std::move(text)};
      }
      // An index beyond the last argument has type none and is written like nil.
      case LUA_TNIL:
      case LUA_TNONE:
        return {"nil"};
      case LUA_TBOOLEAN:
        return {lua_toboolean(L, idx) ? "true" : "false"};
      // Covers tables, functions, userdata and threads, giving the type name, a colon and the
      // address. With 64-bit addresses the usual "0x" form takes 20 characters with the colon and
      // space, and snprintf keeps within the buffer in any case.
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
    // Free functions are bound directly; the device facts are members of a returned record and
    // need lambdas.
    t.StaticProperty("operatingSystem", &engine::OperatingSystem);
    t.StaticProperty("processorCount", &engine::ProcessorCount);
    t.StaticProperty("memoryMegabytes", &engine::SystemMemoryMiB);
    t.StaticProperty("graphicsDevice", [] { return std::string(engine::kGraphicsDeviceName); });
  });

  // Lines Lua writes, as its print does; a warning is a plain line at the
  // warning level that says so.
  scripting::RegisterStaticClass("Engine.DebugLog", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Log", [](const LogText& m) { engine::Log::LuaLine(m.text); });
    t.StaticMethod("LogWarning", [](const LogText& m) {
      // Written as a full record because the level and the Lua origin have to be set:
      // LogWarning("low") gives the line "Warning: low" at warning level.
      engine::Log::Write({engine::LogKind::Line, "Warning: " + m.text, engine::LogLevel::Warning,
                          /*from_lua=*/true});
    });
    t.StaticMethod("LogError", [](const LogText& m) { engine::Log::Error(m.text); });
  });

  scripting::RegisterStaticClass("Engine.Preferences", [](scripting::StaticClassBuilder& t) {
    // Finds the current engine's preferences at call time. The return type is spelled out because
    // a deduced one would drop the reference and return a copy, and changes would then miss the
    // real preferences.
    auto prefs = []() -> engine::Preferences& { return Current().Prefs(); };
    t.StaticMethod("HasKey", [prefs](const std::string& k) {
       return prefs().HasKey(k);
     }).Named({"key"});
    t.StaticMethod("DeleteKey", [prefs](const std::string& k) {
       prefs().DeleteKey(k);
     }).Named({"key"});
    t.StaticMethod("DeleteAll", [prefs] { prefs().DeleteAll(); });
    t.StaticMethod("Save", [prefs] { prefs().Save(); });
    // Without a default, GetInt and GetFloat fall back to 0 and GetString to an empty string.
    t.StaticMethod("GetInt", [prefs](const std::string& k, std::optional<int64_t> fallback) {
       return prefs().GetInt(k, fallback.value_or(0));
     }).Named({"key", "defaultValue"});
    t.StaticMethod("SetInt", [prefs](const std::string& k, int64_t v) {
       prefs().SetInt(k, v);
     }).Named({"key", "value"});
    t.StaticMethod("GetFloat", [prefs](const std::string& k, std::optional<double> fallback) {
       return prefs().GetFloat(k, fallback.value_or(0));
     }).Named({"key", "defaultValue"});
    t.StaticMethod("SetFloat", [prefs](const std::string& k, double v) {
       prefs().SetFloat(k, v);
     }).Named({"key", "value"});
    t.StaticMethod("GetString", [prefs](const std::string& k, std::optional<std::string> fallback) {
       return prefs().GetString(k, fallback.value_or(""));
     }).Named({"key", "defaultValue"});
    t.StaticMethod("SetString", [prefs](const std::string& k, std::string v) {
       prefs().SetString(k, std::move(v));
     }).Named({"key", "value"});
  });
}

}  // namespace

// The first call registers Engine.Component and Engine.Behaviour; the audio, animation and event
// registrations name Behaviour as a base.
void RegisterEngineCoreLuaTypes() {
  RegisterSceneObjects();
  RegisterTransform();
  RegisterApplication();
  RegisterScreenAndTime();
  RegisterServices();
}

}  // namespace luabridge
