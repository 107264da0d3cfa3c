#pragma once
// Bytes as lowercase hexadecimal digits and back: object ids, digests, keys,
// escapes in log lines, binary values in the preferences.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Two lowercase digits a byte.
std::string HexOf(std::string_view bytes);
inline std::string HexOf(const unsigned char* bytes, size_t length) {
  return HexOf(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

// The value of one hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);

// The bytes the digits stand for (either case); none for an odd count or a
// character that is no digit.
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace engine
