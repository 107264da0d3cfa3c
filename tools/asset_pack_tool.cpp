#include "tools/asset_pack_tool.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "tools/source_files.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

std::string PackFileName(size_t n) {
  return "pack-" + std::to_string(n) + ".bin";
}

bool IsPackFileName(const std::string& name) {
  return name.size() > 9 && name.rfind("pack-", 0) == 0 &&
         name.compare(name.size() - 4, 4, ".bin") == 0;
}

}  // namespace

std::vector<assets::AssetPackEntry> WriteAssetPack(const fs::path& source_folder,
                                                   const fs::path& pack_folder,
                                                   uint64_t max_pack_file_bytes) {
  if (max_pack_file_bytes == 0) throw std::invalid_argument("the pack file limit must be positive");
  const std::vector<fs::path> files = VisibleFilesUnder(source_folder);

  fs::create_directories(pack_folder);
  std::vector<assets::AssetPackEntry> index;
  std::set<std::string> written;
  std::string pack;
  size_t assets_in_pack = 0;  // an empty asset still needs its pack file
  auto flush = [&] {
    if (assets_in_pack == 0) return;
    const std::string name = PackFileName(written.size());
    engine::WriteFileAtomically(pack_folder / name, pack);
    written.insert(name);
    pack.clear();
    assets_in_pack = 0;
  };
  for (const auto& relative : files) {
    const std::string bytes = engine::ReadExistingFile(source_folder / relative);
    if (assets_in_pack > 0 && pack.size() + bytes.size() > max_pack_file_bytes) flush();
    index.push_back(
        {relative.generic_string(), PackFileName(written.size()), pack.size(), bytes.size()});
    pack += bytes;
    ++assets_in_pack;
  }
  flush();
  engine::WriteFileAtomically(pack_folder / std::string(assets::kAssetPackIndexFile),
                              assets::WriteAssetPackIndex(index));
  for (const auto& entry : fs::directory_iterator(pack_folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && IsPackFileName(name) && !written.count(name))
      fs::remove(entry.path());
  }
  return index;
}

}  // namespace tools
