#pragma once
// Archives made entry by entry with libzip, for cases a folder cannot hold
// (names that climb, links that lead out, sizes recorded wrong).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace librarytest {

struct CraftedEntry {
  std::string name;
  std::string content;  // a link's target for links
  bool link = false;
  // The size the archive's headers give instead of the true one.
  std::optional<uint32_t> recorded_size = std::nullopt;
};

void WriteArchive(const std::filesystem::path& path, const std::vector<CraftedEntry>& entries);

}  // namespace librarytest
