#pragma once
// Building asset bundles from a folder, for m3pack. Every file under the
// folder (names starting with "." skipped) becomes one asset, named by its
// path relative to the folder without its extension ("ui/logo.png" is
// "ui/logo"), its kind from the extension:
//   .txt .json .lua .xml .csv .md .yaml .yml   Text
//   .png                                       Texture (checked to be a PNG)
//   .curve      Curve, JSON: [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]
//               (tangents default to 0)
//   .manifest   Manifest, JSON: [{"bundle": "ui", "dependencies": ["common"]}, ...]
//   anything else                              Bytes
// Assets are stored in the order of their relative paths, so the same folder
// always gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace tools {

// The assets of the folder, encoded. Throws std::runtime_error naming the
// file for a source that cannot be read or parsed, or two files that give the
// same name and kind.
std::vector<engine::bundle_format::SourceAsset> CollectBundleAssets(
    const std::filesystem::path& source_folder);

// The unscrambled bundle file of the folder.
std::string BuildBundle(const std::filesystem::path& source_folder, const std::string& bundle_name);

// Builds, scrambles with `key` and writes the bundle (whole, replaced
// atomically). Returns how many assets it holds.
size_t WriteScrambledBundle(const std::filesystem::path& source_folder,
                            const std::filesystem::path& output, const std::string& bundle_name,
                            uint8_t key);

}  // namespace tools
