#pragma once
// Building the stand-in of an install-time asset pack, for m3pack: every file
// under a folder (names starting with "." skipped) becomes one asset of the
// pack, named by its path relative to the folder, its bytes copied as they
// are (bundles stay scrambled). The pack folder receives pack files
// "pack-<n>.bin", each filled with whole assets up to a size limit (an asset
// larger than the limit gets a file of its own), and the index
// (assets/asset_pack_index.h). Pack files of an earlier build that the new
// index does not name are removed.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "assets/asset_pack_index.h"

namespace tools {

inline constexpr uint64_t kDefaultMaxPackFileBytes = 64u << 20;

// Returns the index written. Throws std::runtime_error for a missing source
// folder or a file that cannot be read, std::invalid_argument for a limit of 0.
std::vector<assets::AssetPackEntry> WriteAssetPack(const std::filesystem::path& source_folder,
                                                   const std::filesystem::path& pack_folder,
                                                   uint64_t max_pack_file_bytes);

}  // namespace tools
