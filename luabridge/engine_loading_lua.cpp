/*
 * Gives Lua the engine's asynchronous loading: operations to poll or be called back by, asset
 * loads from bundles, and web requests. A Lua call that starts work returns an operation object,
 * and that object carries the shared AsyncOperation members as well as its own result. The current
 * engine is looked up inside the registered functions, at the moment Lua calls them, so the
 * registration functions themselves ask for none.
 */
#include "luabridge/engine_loading_lua.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_load_request.h"
#include "engine/assets/bundle_assets.h"
#include "engine/async_operation.h"
#include "engine/engine.h"
#include "engine/web/web_request.h"
#include "luabridge/lua_engine_callbacks.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::AsyncOperation;
using engine::Ref;

void RegisterOperations() {
  scripting::RegisterHostType<AsyncOperation>("Engine.AsyncOperation", [](auto& t) {
    t.Property("isDone", &AsyncOperation::IsDone);
    t.Property("progress", &AsyncOperation::Progress);
    t.Property("activateWhenLoaded", &AsyncOperation::AllowSceneActivation,
               &AsyncOperation::SetAllowSceneActivation);
    t.Property("priority", &AsyncOperation::Priority, &AsyncOperation::SetPriority);
    // A Lua function here is let go of at the Lua manager's shutdown.
    t.Property("completed", &AsyncOperation::CompletedCallback,
               [](const Ref<AsyncOperation>& op, AsyncOperation::Completed fn) {
                 // Read before the move: once fn has been moved from, its state is unspecified and
                 // no longer tells whether a function was given.
                 const bool kept = static_cast<bool>(fn);
                 op->SetCompleted(std::move(fn));
                 // Both tests must hold before the operation is handed over. An empty fn skips
                 // this, and so does an operation that holds no callback once SetCompleted has
                 // returned.
                 if (kept && op->CompletedCallback())
                   LuaEngineCallbacks::Of(engine::Engine::Current()).KeepOperation(op);
               });
  });

  using engine::AssetLoadRequest;
  scripting::RegisterHostType<AssetLoadRequest>("Engine.AssetLoadRequest", [](auto& t) {
    // The base supplies isDone, progress, completed and the rest, so only the results are listed
    // here.
    t.template Base<AsyncOperation>();
    t.Property("asset", &AssetLoadRequest::Asset);
    t.Property("allAssets", &AssetLoadRequest::AllAssets);
  });
}

void RegisterBundleMembers() {
  using engine::AssetBundle;
  using engine::AssetKind;
  using engine::AssetLoadRequest;
  using Kind = std::optional<AssetKind>;
  // The type being extended is the template argument; the string is a name of its own and differs
  // from the type's.
  scripting::RegisterExtensions<AssetBundle>("Engine.AssetBundleLoading", [](auto& t) {
    t.Method("GetAllAssetNames", [](const AssetBundle& b) { return b.AssetNames(); });
    // Takes the bundle as a Ref because LoadAsset is given the handle itself, while
    // GetAllAssetNames needs only a reference for the length of the call. A kind left out stays an
    // empty optional and is passed on as such.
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
      // The cast checks nothing at run time, so the operation Send returns must really be a
      // WebRequestOperation. Its result type is what gives Lua the webRequest member.
      return std::static_pointer_cast<WebRequestOperation>(r.Send(engine::Engine::Current()));
    });
    t.Property("url", &WebRequest::Url);
    t.Property("method", &WebRequest::Method);
    t.Property("isDone", &WebRequest::IsDone);
    t.Property("result", &WebRequest::Result);
    // nil unless the request failed.
    t.Property("error", [](const WebRequest& r) -> std::optional<std::string> {
      // An empty string counts as true in Lua, so returning it as it is would make "if
      // request.error then" take the failure branch on every request.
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

}  // namespace

void RegisterEngineLoadingLuaTypes() {
  // Goes first so that AsyncOperation is registered before WebRequestOperation names it as its
  // base.
  RegisterOperations();
  RegisterBundleMembers();
  RegisterWebRequests();
}

}  // namespace luabridge
