#pragma once
// The lookup rule for names relative to a root folder (build resources,
// streaming files, the persistent data folder): a name that is empty,
// absolute, holds a ".." part or a NUL byte names nothing inside the root.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// root / relative, or nothing when the name would leave the root (or the
// root is not set).
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   std::string_view relative);

}  // namespace engine
