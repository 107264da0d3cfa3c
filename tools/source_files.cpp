/*
 * Collects a folder's visible files in an order that does not depend on the file system.
 */
#include "tools/source_files.h"

#include <algorithm>
#include <stdexcept>

namespace tools {
namespace fs = std::filesystem;
namespace {

bool Hidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string().front() == '.') return true;
  return false;
}

}  // namespace

std::vector<fs::path> VisibleFilesUnder(const fs::path& folder) {
  if (!fs::is_directory(folder))
    throw std::runtime_error("source folder " + folder.string() + " does not exist");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Taken relative first, so dotted names above the folder do not hide its files.
    const fs::path relative = fs::relative(entry.path(), folder);
    if (entry.is_regular_file() && !Hidden(relative)) files.push_back(relative);
  }
  // Directory iteration has no specified order; sorting makes runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tools
