#pragma once
// CDN objects are named by the SHA-1 of their bytes: the name is a promise
// about the content, which makes every object immutable and cacheable forever.

#include <string_view>

#include "boot/object_id.h"

namespace tools {

constexpr size_t kObjectIdLength = 40;

// Ids are boot::ObjectIdOf of the bytes. Whether a name is one the tools
// write and serve: exactly 40 lowercase hexadecimal digits.
bool IsObjectId(std::string_view name);

}  // namespace tools
