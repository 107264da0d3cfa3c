#pragma once
// The asset-delivery client for install-time asset packs: a pack is retrieved
// by name, and the request tells its status, an error code and where each
// asset of the pack lies (a file, a byte offset in it and a size).
//
// The client in use is process-wide; the desktop stand-in is
// FolderAssetDelivery (folder_asset_delivery.h). Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace assets {

enum class AssetPackStatus { Pending, Retrieving, Available, Failed };
// "Pending", "Retrieving", "Available", "Failed".
std::string_view AssetPackStatusName(AssetPackStatus status);

enum class AssetPackError : int32_t {
  NoError = 0,
  PackUnavailable = -2,  // the app has no pack of that name
  InvalidRequest = -3,   // the name cannot name a pack
  InternalError = -100,  // the pack is there but its index cannot be used
};

struct AssetLocation {
  std::filesystem::path path;  // the file that holds the asset
  uint64_t offset = 0;         // of the asset's first byte in that file
  uint64_t size = 0;           // in bytes
  friend bool operator==(const AssetLocation&, const AssetLocation&) = default;
};

class AssetPackRequest {
 public:
  virtual ~AssetPackRequest() = default;
  virtual AssetPackStatus Status() const = 0;
  virtual AssetPackError Error() const = 0;
  // Nothing for a name that is not in the pack (or while the pack is not available).
  virtual std::optional<AssetLocation> GetAssetLocation(const std::string& asset_name) const = 0;
};

class AssetDeliveryClient {
 public:
  virtual ~AssetDeliveryClient() = default;
  // Never null; a pack that cannot be had gives a request that reports an error.
  virtual std::shared_ptr<AssetPackRequest> RetrieveAssetPack(const std::string& pack_name) = 0;
};

// Installs the client; null removes it.
void SetAssetDeliveryClient(std::shared_ptr<AssetDeliveryClient> client);
// The client in use; throws std::logic_error before one is installed.
AssetDeliveryClient& AssetDelivery();

}  // namespace assets
