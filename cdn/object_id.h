#pragma once
// CDN objects are named by the SHA-1 of the bytes served: an object id is 40
// hexadecimal digits.

#include <string>
#include <string_view>

namespace boot {

// The SHA-1 of the bytes as 40 lowercase hexadecimal digits.
std::string ObjectIdOf(std::string_view bytes);

// The bytes are the object the id names (hex digits of either case).
bool IsObjectNamed(std::string_view bytes, std::string_view id);

}  // namespace boot
