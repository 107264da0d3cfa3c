#pragma once
// PNG files for tests, written by libpng itself (the test target links
// PkgConfig::PNG). Pixels are rows top row first, as PNG stores them, in the
// format's channels: RGBA by default, PNG_FORMAT_GA for grey and alpha.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

inline std::string EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                             uint32_t format = PNG_FORMAT_RGBA) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// A width x height RGBA image of one colour.
inline std::string EncodePng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height * 4);
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, a});
  return EncodePng(width, height, pixels);
}

}  // namespace testsupport
