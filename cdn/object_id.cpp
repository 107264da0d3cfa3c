/*
 * Computes and checks the names of CDN objects, where a verified name is the SHA-1 of the object's
 * bytes in hex. The checks differ in strictness: ids from a catalogue may use either letter case,
 * names in the store only lower case.
 */
#include "cdn/object_id.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

#include "engine/hex.h"

namespace cdn {

std::string ObjectIdOf(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1 digest failed");
  // SHA-1 gives 20 bytes, so the id has 40 hex digits.
  return engine::HexOf(digest, length);
}

namespace {

bool IsHexDigit(char c) {
  return engine::HexDigitValue(c) >= 0;
}

bool IsUnreserved(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

// Without verification an id is any single URL path segment of up to 255 unreserved characters. A
// slash is not among them, and "." and ".." are refused because they would change the path.
bool IsObjectId(std::string_view id, bool verified) {
  constexpr size_t kMaxSegment = 255;
  if (verified)
    return id.size() == kObjectIdLength && std::all_of(id.begin(), id.end(), IsHexDigit);
  return !id.empty() && id.size() <= kMaxSegment && id != "." && id != ".." &&
         std::all_of(id.begin(), id.end(), IsUnreserved);
}

// The limit counts input bytes, not output: a text of 70 bytes shows its first 64, then "... (70
// bytes)". Escaping keeps line breaks and control characters out of the log.
std::string QuotedForLog(std::string_view text) {
  constexpr size_t kShown = 64;
  std::string quoted = "\"";
  for (const char c : text.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      quoted += c;
    } else {
      quoted += "\\x" + engine::HexOf(std::string_view(&c, 1));
    }
  }
  quoted += '"';
  if (text.size() > kShown) quoted += "... (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

bool IsObjectNamed(std::string_view bytes, std::string_view id) {
  const std::string actual = ObjectIdOf(bytes);
  if (id.size() != actual.size()) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    char c = id[i];
    // The computed digest is compared as lower case, so an id given in upper case still matches.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (c != actual[i]) return false;
  }
  return true;
}

// Stricter than IsObjectId: upper-case digits fail, so one object cannot be stored under two
// spellings.
bool IsStoredObjectName(std::string_view name) {
  if (name.size() != kObjectIdLength) return false;
  for (char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace cdn
