#pragma once
// The rule that keeps an extracted archive inside its target folder. Entry
// names and link targets are read part by part ('/' and '\' both separate
// parts); "." and empty parts are dropped. A NUL byte in either is refused:
// the file system would stop reading the path there. Refusals are
// std::runtime_error naming the entry.

#include <filesystem>
#include <string_view>

namespace library {

// Where the entry lands, relative to the target folder. Refuses a rooted
// name and any ".." part. An empty result means the target folder itself.
std::filesystem::path ZipEntryDestination(std::string_view entry_name);

// Refuses a link entry whose target would lead out of the target folder:
// a rooted target, a ".." after any other part (a link met on the way could
// make it climb from elsewhere), or more leading ".." than the link's folder
// is deep. `destination` is what ZipEntryDestination gave for the entry.
void CheckZipLinkTarget(std::string_view entry_name, const std::filesystem::path& destination,
                        std::string_view target);

}  // namespace library
