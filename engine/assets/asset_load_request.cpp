/*
 * Puts a bundle's immediate loads behind an asynchronous operation. Both factories store their
 * arguments in a request and start it on the engine; Step then does the whole load in one call and
 * fills in both results.
 */
#include "engine/assets/asset_load_request.h"

namespace engine {

Ref<AssetLoadRequest> AssetLoadRequest::LoadAsset(Engine& engine, Ref<AssetBundle> bundle,
                                                  std::string asset_name,
                                                  std::optional<AssetKind> kind) {
  auto request =
      std::make_shared<AssetLoadRequest>(std::move(bundle), std::move(asset_name), false, kind);
  AsyncOperation::Start(request, engine);
  return request;
}

Ref<AssetLoadRequest> AssetLoadRequest::LoadAllAssets(Engine& engine, Ref<AssetBundle> bundle,
                                                      std::optional<AssetKind> kind) {
  auto request = std::make_shared<AssetLoadRequest>(std::move(bundle), std::string(), true, kind);
  AsyncOperation::Start(request, engine);
  return request;
}

bool AssetLoadRequest::Step() {
  // Let go of the bundle either way: the request must not keep it loaded.
  auto bundle = std::move(bundle_);
  if (!all_assets_) {
    asset_ = kind_ ? bundle->LoadAsset(asset_name_, *kind_) : bundle->LoadAsset(asset_name_);
    // A single load fills the list too, so AllAssets then holds one asset, or none if the load
    // gave null.
    if (asset_) all_.push_back(asset_);
  } else {
    all_ = kind_ ? bundle->LoadAllAssets(*kind_) : bundle->LoadAllAssets();
    // The single result is the first asset that loaded, which need not be the first one stored.
    if (!all_.empty()) asset_ = all_.front();
  }
  return true;
}

}  // namespace engine
