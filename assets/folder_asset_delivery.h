#pragma once
// The desktop stand-in of the asset-delivery client: an install-time pack is
// the folder <root>/<pack name> holding pack files and their index
// (asset_pack_index.h). Retrieving a pack ends at once: Available, or Failed
// with PackUnavailable (no such folder or index), InvalidRequest (a name
// that cannot be a folder name) or InternalError (an index that cannot be
// read or parsed).

#include <filesystem>
#include <memory>
#include <string>

#include "assets/asset_delivery.h"

namespace assets {

class FolderAssetDelivery : public AssetDeliveryClient {
 public:
  // root: the build's "assetpacks" folder.
  explicit FolderAssetDelivery(std::filesystem::path root);
  std::shared_ptr<AssetPackRequest> RetrieveAssetPack(const std::string& pack_name) override;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace assets
