#include "library/zip_entry_path.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace library {
namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Drops empty and "." parts, so "a//./b\c" gives "a", "b", "c".
std::vector<std::string_view> PartsOf(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view part = text.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

[[noreturn]] void Refuse(std::string_view entry_name, const std::string& why) {
  throw std::runtime_error("refused archive entry \"" + std::string(entry_name) + "\": " + why);
}

// The file system reads a path up to its first NUL: a name or target holding
// one would be checked as one path and used as another, shorter one.
void RefuseNul(std::string_view entry_name, std::string_view text, const char* what) {
  if (text.find('\0') != std::string_view::npos)
    Refuse(entry_name, std::string("a NUL byte in ") + what);
}

}  // namespace

std::filesystem::path ZipEntryDestination(std::string_view entry_name) {
  RefuseNul(entry_name, entry_name, "its name");
  if (!entry_name.empty() && IsSeparator(entry_name.front()))
    Refuse(entry_name, "an absolute name");
  std::filesystem::path destination;
  for (std::string_view part : PartsOf(entry_name)) {
    if (part == "..") Refuse(entry_name, "it climbs out of the target folder");
    destination /= std::string(part);
  }
  return destination;
}

void CheckZipLinkTarget(std::string_view entry_name, const std::filesystem::path& destination,
                        std::string_view target) {
  RefuseNul(entry_name, target, "its link's target");
  if (target.empty()) Refuse(entry_name, "a link to nothing");
  if (IsSeparator(target.front())) Refuse(entry_name, "a link to an absolute path");
  // The link's own folder is as deep as its destination has parts, less one.
  size_t depth = 0;
  for (auto it = destination.begin(); it != destination.end(); ++it) ++depth;
  size_t climbs = 0;
  bool descended = false;
  for (std::string_view part : PartsOf(target)) {
    if (part != "..") {
      descended = true;
    } else if (descended) {
      Refuse(entry_name, "a link that climbs after descending");
    } else if (++climbs >= depth) {
      Refuse(entry_name, "a link out of the target folder");
    }
  }
}

}  // namespace library
