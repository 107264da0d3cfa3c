#pragma once
// Lua exposure of the engine's loading kinds, under CS.Engine:
//   AsyncOperation      isDone, progress, activateWhenLoaded, priority,
//                       completed (a function taking the operation)
//   AssetLoadRequest    asset, allAssets; from bundle:LoadAssetAsync(name[,
//                       kind]) and bundle:LoadAllAssetsAsync([kind])
//   AssetBundle         also GetAllAssetNames()
//   BundleManifest      also GetAllAssetBundles(), GetDirectDependencies(name),
//                       GetAllDependencies(name)
//   WebRequest          WebRequest.Get(url), Send(), url, method,
//                       isDone, result, error, responseCode, downloadHandler
//   WebRequestOperation webRequest; DownloadHandler text, data, isDone
//   WebRequestResult    InProgress, Success, ConnectionError, ProtocolError,
//                       DataProcessingError
// Operations complete on a later frame (engine/async_operation.h); web
// requests read file URLs only (engine/web/web_request.h).

namespace luabridge {

void RegisterEngineLoadingLuaTypes();

}  // namespace luabridge
