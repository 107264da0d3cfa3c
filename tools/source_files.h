#pragma once
// The files a content tool takes from a source folder.

#include <filesystem>
#include <vector>

namespace tools {

// Every regular file under the folder, relative to it and sorted, leaving out
// hidden ones (a name in the path starting with "."). Throws
// std::runtime_error when the folder does not exist.
std::vector<std::filesystem::path> VisibleFilesUnder(const std::filesystem::path& folder);

}  // namespace tools
