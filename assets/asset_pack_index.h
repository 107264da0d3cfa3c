#pragma once
// The index of an install-time asset pack stand-in: the file "index.json" in
// the pack's folder, one JSON object
//
//   {"assets": [{"name": "ui.bundle", "file": "pack-0.bin", "offset": 0, "size": 1234}, ...]}
//
// naming each asset once, with the pack file that holds it (a plain file name
// in the pack's folder), the offset of its first byte there and its size.
// m3pack assetpack writes it; FolderAssetDelivery reads it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

inline constexpr std::string_view kAssetPackIndexFile = "index.json";

struct AssetPackEntry {
  std::string name;
  std::string file;
  uint64_t offset = 0;
  uint64_t size = 0;
  friend bool operator==(const AssetPackEntry&, const AssetPackEntry&) = default;
};

class AssetPackIndexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws AssetPackIndexError for text that is not such an index: bad JSON,
// missing or mistyped fields, an empty or repeated name, a file that is not
// a plain name.
std::vector<AssetPackEntry> ParseAssetPackIndex(std::string_view json);
// Throws AssetPackIndexError for entries that ParseAssetPackIndex would refuse.
std::string WriteAssetPackIndex(const std::vector<AssetPackEntry>& entries);

}  // namespace assets
