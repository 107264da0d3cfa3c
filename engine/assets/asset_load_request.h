#pragma once
// Asset loads from a bundle that complete on a later frame. The headless
// engine reads the assets in the operation's first step (the next frame), as
// the bundle's own LoadAsset / LoadAllAssets would.

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/async_operation.h"

namespace engine {

class Engine;

class AssetLoadRequest : public AsyncOperation {
 public:
  // One asset by name (of that kind), or every asset (of that kind).
  static Ref<AssetLoadRequest> LoadAsset(Engine& engine, Ref<AssetBundle> bundle,
                                         std::string asset_name,
                                         std::optional<AssetKind> kind = std::nullopt);
  static Ref<AssetLoadRequest> LoadAllAssets(Engine& engine, Ref<AssetBundle> bundle,
                                             std::optional<AssetKind> kind = std::nullopt);

  // Null (and empty) until done, and when nothing loaded.
  const Ref<BundleAsset>& Asset() const { return asset_; }
  const std::vector<Ref<BundleAsset>>& AllAssets() const { return all_; }

  // With all_assets the name is not used.
  AssetLoadRequest(Ref<AssetBundle> bundle, std::string asset_name, bool all_assets,
                   std::optional<AssetKind> kind)
      : bundle_(std::move(bundle)),
        asset_name_(std::move(asset_name)),
        all_assets_(all_assets),
        kind_(kind) {}

 protected:
  bool Step() override;

 private:
  Ref<AssetBundle> bundle_;
  std::string asset_name_;
  bool all_assets_;
  std::optional<AssetKind> kind_;
  Ref<BundleAsset> asset_;
  std::vector<Ref<BundleAsset>> all_;
};

}  // namespace engine
