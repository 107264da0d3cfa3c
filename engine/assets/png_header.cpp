/*
 * Checks the signature and IHDR chunk header at the start of a PNG, then reads the size from the
 * fixed offsets that follow them.
 */
#include "engine/assets/png_header.h"

#include <cstdint>

namespace engine {
namespace {

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

std::optional<PngSize> ReadPngSize(std::string_view bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // The length is given because the text starts with NUL bytes, where a plain C string would end.
  static constexpr std::string_view kIhdr("\0\0\0\x0dIHDR", 8);
  if (bytes.size() < kPngHeaderSize || bytes.substr(0, 8) != kSignature ||
      bytes.substr(8, 8) != kIhdr)
    return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t width = BigEndian32(p + 16);
  const uint32_t height = BigEndian32(p + 20);
  // The upper bound makes both casts to int below lossless.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
