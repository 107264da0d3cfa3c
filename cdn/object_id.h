#pragma once
// CDN objects are named by the SHA-1 of the bytes served: an object id is 40
// hexadecimal digits. The name is a promise about the content, which makes
// every object immutable and cacheable forever.

#include <cstddef>
#include <string>
#include <string_view>

namespace cdn {

inline constexpr size_t kObjectIdLength = 40;

// The SHA-1 of the bytes as 40 lowercase hexadecimal digits.
std::string ObjectIdOf(std::string_view bytes);

// The bytes are the object the id names (hex digits of either case), as the
// client checks what it fetched.
bool IsObjectNamed(std::string_view bytes, std::string_view id);

// The id can stand for an object in its URL, the CDN's object prefix followed
// by the id. Verified ids are SHA-1s: 40 hexadecimal digits (either case).
// Otherwise one path segment of 1 to 255 unreserved URL characters (letters,
// digits, '-', '.', '_', '~'), not "." or "..": never a way to another path,
// a query or another host.
bool IsObjectId(std::string_view id, bool verified);

// Text from the CDN for a log line: quoted, bytes other than printable ASCII
// escaped, cut after 64 bytes.
std::string QuotedForLog(std::string_view text);

// Whether a name is one the tools write and serve: exactly 40 lowercase
// hexadecimal digits.
bool IsStoredObjectName(std::string_view name);

}  // namespace cdn
