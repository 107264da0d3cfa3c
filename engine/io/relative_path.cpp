/*
 * Judges a name by its text alone before joining it to the root, so the file need not exist.
 */
#include "engine/io/relative_path.h"

namespace engine {

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative) {
  if (root.empty() || relative.empty() || relative.find('\0') != std::string_view::npos)
    return std::nullopt;
  const std::filesystem::path path(relative);
  if (path.is_absolute() || path.has_root_path()) return std::nullopt;
  // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would stay
  // inside.
  for (const auto& part : path)
    if (part == "..") return std::nullopt;
  return root / path;
}

}  // namespace engine
