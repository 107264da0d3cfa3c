#pragma once
// The size of a PNG image from its first 24 bytes (signature and IHDR chunk),
// without decoding it.

#include <optional>
#include <string_view>

namespace engine {

struct PngSize {
  int width = 0;  // pixels
  int height = 0;
};

inline constexpr size_t kPngHeaderSize = 24;

// Nothing when the bytes do not start with a PNG signature and an IHDR chunk
// whose width and height are 1 to 2^31-1.
std::optional<PngSize> ReadPngSize(std::string_view bytes);

}  // namespace engine
