#pragma once
// The code cipher and the two digests. Every shipped or stored Lua file, the
// catalogue cache and the code manifests are ciphered with CryptBytes; stored
// code files are named by CryptSHA256String.
//
// Byte arrays are std::string (raw bytes), as they cross to Lua as strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

class Crypt {
 public:
  static constexpr size_t kKeyLength = 64;

  Crypt() = delete;

  // A valid key is exactly 64 printable ASCII characters other than space.
  static bool IsValidKey(std::string_view key);
  // Installs the build's key (from its configuration). Throws
  // std::invalid_argument for an invalid key; the message never holds the key.
  static void SetKey(std::string_view key);
  static bool HasKey();
  // Forgets the key (tests).
  static void ClearKey();

  // XOR with the key, key position = byte position modulo 64, restarting for
  // every call. Enciphers and deciphers. Throws std::logic_error without a key.
  static std::string CryptBytes(std::string_view source);
  // Same, into out (out.size() must equal source.size(); they may alias).
  static void CryptInto(std::string_view source, char* out);

  // SHA-256 of the UTF-8 of the lower-cased text, as 64 lowercase hex digits.
  // Lower-casing is the Unicode simple lower-case mapping of each code point.
  // Any byte string is accepted: an ill-formed UTF-8 sequence reads as U+FFFD,
  // as a standard UTF-8 decoder reads it.
  static std::string CryptSHA256String(std::string_view text);

  // MD5 of the bytes, unchanged, as 32 lowercase hex digits.
  static std::string CryptMD5Bytes(std::string_view bytes);
};

}  // namespace host
