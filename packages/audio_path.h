#pragma once
// Paths of the audio stand-in: a prefix ("bus:/", "event:/") and parts
// separated by "/", none empty.

#include <string_view>

namespace packages {

// Whether `path` is prefix + parts (or the prefix alone, when allowed).
bool IsAudioPath(std::string_view path, std::string_view prefix, bool prefix_alone);

}  // namespace packages
