#pragma once
// The one whole-file reader of the tree. A file that is absent is no error (an
// empty result); a file that is there but cannot be read whole (a folder, no
// permission, an I/O error) is one, so callers never mistake it for absent.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole file's bytes; nothing when no file is there. Throws
// std::runtime_error naming the file and the reason otherwise. A file that
// grows while it is read is read to its end.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// As ReadWholeFile, but an absent file is an error too.
std::string ReadExistingFile(const std::filesystem::path& file);

}  // namespace engine
