/*
 * Describes asynchronous operations, asset bundles, web requests, resources, scenes, textures and
 * sprites to the scripting layer, so Lua can use them. RegisterEngineAssetsLuaTypes runs one
 * function per group, and each binds names to member pointers or small lambdas that adapt
 * arguments and results. Where a lambda needs the engine it asks for the current one when Lua
 * calls it, not at registration. Lua functions left behind in the engine, as completion callbacks
 * or scene listeners, are also noted with LuaEngineCallbacks.
 */
#include "host/scene_files.h"
#include "luabridge/engine_lua.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_load_request.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/async_operation.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_directory.h"
#include "engine/web/web_request.h"
#include "luabridge/lua_engine_callbacks.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::AsyncOperation;
using engine::Color;
using engine::Engine;
using engine::Ref;
using engine::Vector2;

Engine& Current() {
  return Engine::Current();
}

// NaN becomes 0 before the clamp, because rounding a NaN to an integer gives no defined value.
// Everything else is clamped first, so the result fits a byte: 1.7 gives 255, -0.2 gives 0, and
// 0.5 gives 127.5, which lround takes away from zero to 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(
      std::lround(engine::Clamp01(std::isnan(channel) ? 0 : channel) * 255));
}

void RegisterOperations() {
  scripting::RegisterHostType<AsyncOperation>("Engine.AsyncOperation", [](auto& t) {
    // A property bound with a getter alone gives Lua nothing to assign through;
    // activateWhenLoaded, priority and completed pass a setter as well.
    t.Property("isDone", &AsyncOperation::IsDone);
    t.Property("progress", &AsyncOperation::Progress);
    t.Property("activateWhenLoaded", &AsyncOperation::AllowSceneActivation,
               &AsyncOperation::SetAllowSceneActivation);
    t.Property("priority", &AsyncOperation::Priority, &AsyncOperation::SetPriority);
    // A Lua function here is let go of at the Lua manager's shutdown.
    t.Property("completed", &AsyncOperation::CompletedCallback,
               [](const Ref<AsyncOperation>& op, AsyncOperation::Completed fn) {
                 // Read before the move below, after which fn can no longer tell whether a
                 // function was assigned.
                 const bool kept = static_cast<bool>(fn);
                 op->SetCompleted(std::move(fn));
                 // The operation is noted only if it still holds a callback after the set.
                 // Assigning nil, or a function the operation did not hold on to, leaves nothing
                 // to let go of later.
                 if (kept && op->CompletedCallback())
                   LuaEngineCallbacks::Of(engine::Engine::Current()).KeepOperation(op);
               });
  });

  using engine::AssetLoadRequest;
  scripting::RegisterHostType<AssetLoadRequest>("Engine.AssetLoadRequest", [](auto& t) {
    t.template Base<AsyncOperation>();
    t.Property("asset", &AssetLoadRequest::Asset);
    t.Property("allAssets", &AssetLoadRequest::AllAssets);
  });
}

void RegisterAssetKinds() {
  using engine::AssetKind;
// Expands each entry of the engine's list to a pair such as {"name", AssetKind::name}, so a kind
// added to that list reaches Lua without a change here. The value argument is unused, as the
// enumerator already carries it.
#define M3_ASSET_KIND_MEMBER(name, value) {#name, AssetKind::name},
  scripting::RegisterEnum<AssetKind>("Engine.AssetKind", {M3_ASSET_KINDS(M3_ASSET_KIND_MEMBER)});
#undef M3_ASSET_KIND_MEMBER
}

void RegisterBundleMembers() {
  using engine::AssetBundle;
  using engine::AssetKind;
  using engine::AssetLoadRequest;
  using Kind = std::optional<AssetKind>;
  scripting::RegisterExtensions<AssetBundle>("Engine.AssetBundleLoading", [](auto& t) {
    t.Method("GetAllAssetNames", [](const AssetBundle& b) { return b.AssetNames(); });
    // An omitted kind arrives as an empty optional and is passed on as such, leaving LoadAsset to
    // decide what no kind means. The bundle is taken as a Ref because the load call wants the
    // reference, not just the object.
    t.Method("LoadAssetAsync", [](const Ref<AssetBundle>& b, const std::string& name, Kind kind) {
      return AssetLoadRequest::LoadAsset(engine::Engine::Current(), b, name, kind);
    });
    t.Method("LoadAllAssetsAsync", [](const Ref<AssetBundle>& b, Kind kind) {
      return AssetLoadRequest::LoadAllAssets(engine::Engine::Current(), b, kind);
    });
  });
  using engine::BundleManifest;
  scripting::RegisterExtensions<BundleManifest>("Engine.BundleManifestQueries", [](auto& t) {
    t.Method("GetAllAssetBundles", [](const BundleManifest& m) { return m.BundleNames(); });
    t.Method("GetDirectDependencies", [](const BundleManifest& m, const std::string& bundle) {
      return m.DirectDependencies(bundle);
    });
    t.Method("GetAllDependencies", [](const BundleManifest& m, const std::string& bundle) {
      return m.AllDependencies(bundle);
    });
  });
}

void RegisterWebRequests() {
  using engine::DownloadHandler;
  using engine::WebRequest;
  using engine::WebRequestOperation;
  using engine::WebRequestResult;
  // The names are written out by hand, so a new result value stays unknown to Lua by name until it
  // is added here.
  scripting::RegisterEnum<WebRequestResult>(
      "Engine.WebRequestResult", {{"InProgress", WebRequestResult::InProgress},
                                  {"Success", WebRequestResult::Success},
                                  {"ConnectionError", WebRequestResult::ConnectionError},
                                  {"ProtocolError", WebRequestResult::ProtocolError},
                                  {"DataProcessingError", WebRequestResult::DataProcessingError}});
  scripting::RegisterHostType<DownloadHandler>("Engine.DownloadHandler", [](auto& t) {
    t.Property("text", &DownloadHandler::Text);
    t.Property("data", &DownloadHandler::Data);  // the bytes, as a Lua string
    t.Property("isDone", &DownloadHandler::IsDone);
  });
  scripting::RegisterHostType<WebRequest>("Engine.WebRequest", [](auto& t) {
    t.StaticMethod("Get", [](std::string url) { return WebRequest::Get(std::move(url)); });
    t.Method("Send", [](WebRequest& r) {
      // The cast makes the static type WebRequestOperation, the one registered below with
      // webRequest. It is not checked at run time, so it relies on Send returning an object of
      // that type.
      return std::static_pointer_cast<WebRequestOperation>(r.Send(engine::Engine::Current()));
    });
    t.Property("url", &WebRequest::Url);
    t.Property("method", &WebRequest::Method);
    t.Property("isDone", &WebRequest::IsDone);
    t.Property("result", &WebRequest::Result);
    // nil unless the request failed.
    t.Property("error", [](const WebRequest& r) -> std::optional<std::string> {
      // An empty string counts as true in Lua, so handing it over would make `if request.error
      // then` take the failure branch after a success.
      if (r.Error().empty()) return std::nullopt;
      return r.Error();
    });
    t.Property("responseCode", &WebRequest::ResponseCode);
    t.Property("downloadHandler", &WebRequest::Handler);
  });
  scripting::RegisterHostType<WebRequestOperation>("Engine.WebRequestOperation", [](auto& t) {
    t.template Base<AsyncOperation>();
    t.Property("webRequest", &WebRequestOperation::Request);
  });
}

void RegisterResources() {
  scripting::RegisterHostType<engine::TextAsset>("Engine.TextAsset", [](auto& t) {
    t.ReadOnlyField("name", &engine::TextAsset::name);
    // Both text and bytes read the same member: a Lua string can hold any byte, zeros included, so
    // one stored value serves both.
    t.ReadOnlyField("text", &engine::TextAsset::bytes);
    t.ReadOnlyField("bytes", &engine::TextAsset::bytes);
  });
  // Build resources are text assets (the file by its name) and sprites (the
  // name + ".png"); the resource folder is not listed, so there is no LoadAll.
  // A missing one is nil, with a line in the log naming it.
  scripting::RegisterStaticClass("Engine.Resources", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("LoadSprite", [](const std::string& name) {
       return Current().BuildResources().ReportingMissing().LoadSprite(name);
     }).Named({"name"});
    // The prefab <name>.prefab.json shipped with the code; nil (and a line)
    // when there is none, a Lua error naming the file for one that is not a
    // prefab.
    t.StaticMethod("LoadPrefab", [](const std::string& name) {
       // Only SceneDataError is rewritten, to add the file's name to the message; any other
       // exception passes through as it was thrown.
       try {
         return host::LoadPrefab(name);
       } catch (const engine::SceneDataError& e) {
         throw std::runtime_error(e.Line(name + std::string(engine::kPrefabFileEnding)));
       }
     }).Named({"name"});
    t.StaticMethod("LoadText", [](const std::string& name) -> std::shared_ptr<engine::TextAsset> {
       auto text = Current().BuildResources().ReportingMissing().LoadText(name);
       // The loaded asset is moved into a shared object, the form in which the registered
       // TextAsset type is returned; a missing text becomes a null pointer and so nil.
       return text ? std::make_shared<engine::TextAsset>(std::move(*text)) : nullptr;
     }).Named({"name"});
  });
}

// The scene-loaded notification as Lua sees it.
class SceneLoadedEvent {
 public:
  using Listener = scripting::LuaFunction<void(engine::Scene, engine::SceneLoadMode)>;
  // The engine's listener captures fn by value, which keeps the Lua function referenced for as
  // long as the listener is registered. The token is therefore noted as well, once the listener
  // exists. It goes to Lua as a signed integer and is cast back on removal, which preserves all 64
  // bits.
  int64_t AddListener(Listener fn) {
    if (!fn) throw std::invalid_argument("AddListener needs a function");
    auto token = Current().Scenes().SceneLoaded().AddListener(
        [fn](engine::Scene scene, engine::SceneLoadMode mode) { fn(scene, mode); });
    LuaEngineCallbacks::Of(Current()).KeepSceneListener(token);
    return static_cast<int64_t>(token);
  }
  // Drops the note and the listener together, so no note outlives its listener. The result is the
  // event's own answer; whether the token had been noted does not affect it.
  bool RemoveListener(int64_t token) {
    LuaEngineCallbacks::Of(Current()).ForgetSceneListener(static_cast<uint64_t>(token));
    return Current().Scenes().SceneLoaded().RemoveListener(static_cast<uint64_t>(token));
  }
  // Every listener, also those the host added.
  void RemoveAllListeners() {
    // The notes go too, or they would name listeners the event no longer has.
    LuaEngineCallbacks::Of(Current()).ForgetSceneListeners();
    Current().Scenes().SceneLoaded().RemoveAllListeners();
  }
  // Counts the whole event, so listeners the host added are included.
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
  // The explicit return type matters: without it the lambda would return the directory by value
  // instead of by reference. It captures nothing, so the copies held by the bindings below stay
  // valid after this function returns, and each call reaches the current engine's directory.
  auto scenes = []() -> engine::SceneDirectory& { return Current().Scenes(); };
  // Apart from the handle, a Scene's members are answered by the directory at the time of the
  // call, so a Scene that Lua has stored reports present state, not the state when it was
  // obtained.
  scripting::RegisterValueType<Scene>("Engine.Scene", [scenes](auto& t) {
    t.Property("name", [scenes](const Scene& s) { return scenes().NameOf(s); });
    t.Property("buildIndex", [scenes](const Scene& s) { return scenes().BuildIndexOf(s); });
    // Gives the same answer as IsValid below; both ask the directory the same question.
    t.Property("isLoaded", [scenes](const Scene& s) { return scenes().IsValid(s); });
    t.Property("rootCount", [scenes](const Scene& s) {
      return static_cast<int64_t>(scenes().RootsOf(s).size());
    });
    t.Property("handle", [](const Scene& s) { return static_cast<int64_t>(s.handle); });
    t.Method("IsValid", [scenes](const Scene& s) { return scenes().IsValid(s); });
    t.Method("GetRootObjects", [scenes](const Scene& s) { return scenes().RootsOf(s); });
  });
  scripting::RegisterHostType<SceneLoadedEvent>("Engine.SceneLoadedEvent", [](auto& t) {
    t.Method("AddListener", &SceneLoadedEvent::AddListener).Named({"listener"});
    t.Method("RemoveListener", &SceneLoadedEvent::RemoveListener).Named({"id"});
    t.Method("RemoveAllListeners", &SceneLoadedEvent::RemoveAllListeners);
    t.Property("listenerCount", &SceneLoadedEvent::ListenerCount);
  });
  // LoadScene checks the name at once and loads at the start of the next
  // frame, so the calling code is never destroyed under its own feet.
  scripting::RegisterStaticClass("Engine.SceneManager", [scenes](scripting::StaticClassBuilder& t) {
    t.StaticMethod("LoadScene",
                   [scenes](const std::string& name, std::optional<SceneLoadMode> mode) {
                     // Same call as LoadSceneAsync, but the operation is dropped, so Lua gets no
                     // result to wait on. Without a mode the load is Single.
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
    // Each read makes a new object, which is harmless because SceneLoadedEvent has no state: a
    // listener added through one can be removed by its token through another.
    t.StaticProperty("sceneLoaded", [] { return std::make_shared<SceneLoadedEvent>(); });
  });
}

void RegisterTexturesAndSprites() {
  using engine::Texture;
  scripting::RegisterHostType<Texture>("Engine.Texture", [](auto& t) {
    t.template Base<engine::Object>();
    t.Factory([](int width, int height) { return std::make_shared<Texture>(width, height); });
    t.Property("width", &Texture::Width);
    t.Property("height", &Texture::Height);
    t.Method("GetPixel", [](const Texture& texture, int x, int y) {
      const engine::Color32 p = texture.PixelAt(x, y);
      // Bytes are scaled to the 0 to 1 range. Storage has 256 steps per channel, so a value may
      // come back slightly changed: 0.5 is written as 128 and read as about 0.502. Scripts should
      // not compare colours for equality after a round trip.
      return Color{p.r / 255.f, p.g / 255.f, p.b / 255.f, p.a / 255.f};
    });
    t.Method("SetPixel", [](Texture& texture, int x, int y, Color c) {
      texture.SetPixelAt(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    });
    // Pixels are read where they are written; there is nothing to upload.
    t.Method("Apply", [](Texture&) {});
    // False, with the texture unchanged, for bytes that are no PNG image.
    t.Method("LoadImage", [](Texture& texture, const std::string& png) {
      // Only runtime_error means "not an image" here; other exceptions, such as running out of
      // memory, still reach the caller.
      try {
        texture.LoadPng(png);
        return true;
      } catch (const std::runtime_error&) {
        return false;
      }
    });
    t.Method("EncodeToPNG", &Texture::EncodePng);
  });

  using engine::Sprite;
  scripting::RegisterHostType<Sprite>("Engine.Sprite", [](auto& t) {
    t.template Base<engine::Object>();
    // pivot normalized within rect, as the sprite's own pivot is kept.
    t.StaticMethod("Create", [](const Ref<engine::Texture>& texture, engine::Rect rect,
                                std::optional<Vector2> pivot, std::optional<float> ppu) {
      // Must come first, since the texture is dereferenced for its name just below.
      if (!texture) throw std::invalid_argument("Sprite.Create needs a texture");
      // The sprite takes its texture's name. By default the pivot is the centre and 100 pixels
      // make one unit. The pivot goes in normalized but Lua reads it back in pixels: 0.5, 0.5 on a
      // 64 by 32 rectangle reads as 32, 16.
      return std::make_shared<Sprite>(texture->Name(), texture, rect,
                                      pivot.value_or(Vector2{0.5f, 0.5f}), ppu.value_or(100.f));
    });
    t.Property("width", &Sprite::Width);
    t.Property("height", &Sprite::Height);
    t.Property("rect", &Sprite::TextureRect);
    t.Property("texture", &Sprite::GetTexture);
    t.Property("pixelsPerUnit", &Sprite::PixelsPerUnit);
    // In pixels from the rectangle's bottom-left corner.
    t.Property("pivot", [](const Sprite& s) { return engine::Scale(s.Pivot(), s.Size()); });
    // The result is dereferenced directly, relying on SpriteLocalBounds having bounds to give for
    // a sprite that is not null.
    t.Property("bounds", [](const Sprite& s) { return *engine::SpriteLocalBounds(&s); });
  });
}

}  // namespace

// RegisterOperations runs first, so AsyncOperation is registered before AssetLoadRequest and
// WebRequestOperation name it as their base. Keep a new operation type after its base in the same
// way.
void RegisterEngineAssetsLuaTypes() {
  RegisterOperations();
  RegisterAssetKinds();
  RegisterBundleMembers();
  RegisterWebRequests();
  RegisterResources();
  RegisterScenes();
  RegisterTexturesAndSprites();
}

}  // namespace luabridge
