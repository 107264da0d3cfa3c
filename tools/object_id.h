#pragma once
// CDN objects are named by the SHA-1 of their bytes: the name is a promise
// about the content, which makes every object immutable and cacheable forever.

#include <string>
#include <string_view>

namespace tools {

constexpr size_t kObjectIdLength = 40;

// SHA-1 of the bytes as 40 lowercase hexadecimal digits.
std::string ObjectId(std::string_view bytes);

// Whether a name is an object id: exactly 40 lowercase hexadecimal digits.
bool IsObjectId(std::string_view name);

}  // namespace tools
