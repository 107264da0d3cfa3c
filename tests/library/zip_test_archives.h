#pragma once
// Archives made entry by entry with libzip, for cases a folder cannot hold
// (names that climb, links that lead out).

#include <filesystem>
#include <string>
#include <vector>

namespace librarytest {

struct CraftedEntry {
  std::string name;
  std::string content;  // a link's target for links
  bool link = false;
};

void WriteArchive(const std::filesystem::path& path, const std::vector<CraftedEntry>& entries);

}  // namespace librarytest
