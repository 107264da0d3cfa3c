/*
 * Turns a pack name into a finished request. The name is resolved to a folder under the root, the
 * folder's index is read and parsed, and the entries or the error are fixed when the request is
 * constructed. Nothing is loaded afterwards, so a request's answers stay the same however often
 * and in whatever order they are asked for.
 */
#include "assets/folder_asset_delivery.h"

#include <map>

#include "assets/asset_pack_index.h"
#include "engine/io/relative_path.h"
#include "engine/io/whole_file.h"

namespace assets {
namespace {

class FolderPackRequest : public AssetPackRequest {
 public:
  explicit FolderPackRequest(AssetPackError error) : error_(error) {}
  FolderPackRequest(const std::filesystem::path& folder, std::vector<AssetPackEntry> entries)
      : error_(AssetPackError::NoError) {
    // A name listed twice keeps its first entry, as emplace does not overwrite.
    for (auto& e : entries)
      locations_.emplace(e.name, AssetLocation{folder / e.file, e.offset, e.size});
  }

  AssetPackStatus Status() const override {
    // Derived from the error, so status and error cannot contradict each other.
    return error_ == AssetPackError::NoError ? AssetPackStatus::Available : AssetPackStatus::Failed;
  }
  AssetPackError Error() const override { return error_; }
  std::optional<AssetLocation> GetAssetLocation(const std::string& asset_name) const override {
    auto it = locations_.find(asset_name);
    if (it == locations_.end()) return std::nullopt;
    return it->second;
  }

 private:
  AssetPackError error_;
  std::map<std::string, AssetLocation, std::less<>> locations_;
};

}  // namespace

FolderAssetDelivery::FolderAssetDelivery(std::filesystem::path root) : root_(std::move(root)) {}

std::shared_ptr<AssetPackRequest> FolderAssetDelivery::RetrieveAssetPack(
    const std::string& pack_name) {
  // A name such as "a/b" could resolve to a nested folder inside the root, so the separator is
  // refused before resolving.
  const bool one_part = pack_name.find('/') == std::string::npos;
  const auto folder = one_part ? engine::ResolveInside(root_, pack_name) : std::nullopt;
  if (!folder) return std::make_shared<FolderPackRequest>(AssetPackError::InvalidRequest);
  std::optional<std::string> index;
  try {
    index = engine::ReadWholeFile(*folder / kAssetPackIndexFile);
  } catch (const std::runtime_error&) {
    return std::make_shared<FolderPackRequest>(AssetPackError::InternalError);
  }
  // An empty optional means unavailable, while a throw from the read above means an internal
  // error.
  if (!index) return std::make_shared<FolderPackRequest>(AssetPackError::PackUnavailable);
  try {
    return std::make_shared<FolderPackRequest>(*folder, ParseAssetPackIndex(*index));
  } catch (const AssetPackIndexError&) {
    return std::make_shared<FolderPackRequest>(AssetPackError::InternalError);
  }
}

}  // namespace assets
