#pragma once
// gzip data (one member, RFC 1952) as a static server serves the compressed
// twin of a file to a client that accepts "gzip": the publisher writes it,
// the verifier reads it back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// The best compression zlib makes, with a header that names no file and no
// time, so the same bytes always give the same twin. Throws std::bad_alloc
// when zlib runs out of memory.
std::string GzipCompress(std::string_view bytes);

// The bytes gzip data decodes to. Nothing when it is not one whole gzip
// member (a bad header, a bad check value, cut short, bytes after its end),
// or when it decodes to more than max_bytes: the caller knows how large the
// result may be, and a small file must not unpack into memory without end.
std::optional<std::string> GzipDecompress(std::string_view gzip, size_t max_bytes);

}  // namespace tools
