/*
 * Checks that a path has the given prefix followed by non-empty parts.
 */
#include "packages/audio_path.h"

namespace packages {

bool IsAudioPath(std::string_view path, std::string_view prefix, bool prefix_alone) {
  if (!path.starts_with(prefix)) return false;
  path.remove_prefix(prefix.size());
  if (path.empty()) return prefix_alone;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    // In "a//b" the second search starts on a slash; in "a/" it starts at the end.
    if (slash == start || start == path.size()) return false;  // an empty part
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace packages
