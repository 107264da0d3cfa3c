#include "engine/assets/texture.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The bytes of a texture of that size, checked before they are allocated.
size_t PixelBytes(int width, int height) {
  if (auto problem = Texture::SizeProblem(width, height); !problem.empty())
    throw std::invalid_argument(problem);
  return size_t(width) * size_t(height) * 4;
}

}  // namespace

std::string Texture::SizeProblem(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return "a texture needs a positive size";
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    return "a texture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is too large: its sides are at most " + std::to_string(kMaxSide) +
           " pixels, its pixels at most " + std::to_string(kMaxPixels);
  return {};
}

Texture::Texture(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  if (pixels_.size() != PixelBytes(width, height))
    throw std::invalid_argument("a texture's pixels must be width * height * 4 bytes");
}

Texture::Texture(int width, int height)
    : Texture(width, height, std::vector<uint8_t>(PixelBytes(width, height))) {}

Ref<Texture> Texture::FromPng(std::string_view bytes) {
  // libpng's simplified reader reports failures in image.message instead of
  // jumping out, and converts every colour type and bit depth to RGBA8.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw std::runtime_error(std::string("not a PNG image: ") + image.message);
  image.format = PNG_FORMAT_RGBA;
  // Decoding needs width * height * 4 bytes; refuse sizes that would not fit
  // in memory rather than letting a tiny file ask for gigabytes.
  if (auto problem = SizeProblem(image.width, image.height); !problem.empty()) {
    png_image_free(&image);
    throw std::runtime_error("PNG image too large: " + problem);
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A negative row stride writes the top row last: bottom row first.
  auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
    std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("PNG image does not decode: " + reason);
  }
  return std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height),
                                   std::move(pixels));
}

size_t Texture::PixelOffset(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside the texture of " + std::to_string(width_) + " x " +
                            std::to_string(height_));
  return (size_t(y) * size_t(width_) + size_t(x)) * 4;
}

Color32 Texture::PixelAt(int x, int y) const {
  const uint8_t* p = &pixels_[PixelOffset(x, y)];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixelAt(int x, int y, Color32 pixel) {
  uint8_t* p = &pixels_[PixelOffset(x, y)];
  p[0] = pixel.r;
  p[1] = pixel.g;
  p[2] = pixel.b;
  p[3] = pixel.a;
}

void Texture::LoadPng(std::string_view bytes) {
  Ref<Texture> decoded = FromPng(bytes);
  width_ = decoded->width_;
  height_ = decoded->height_;
  pixels_ = std::move(decoded->pixels_);
}

std::string Texture::EncodePng() const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  // Bottom row first in memory, top row first in the file: a negative stride.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), stride, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  out.resize(size);
  return out;
}

void Texture::ClearPixels() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
}

void Texture::ReleaseContents() {
  std::vector<uint8_t>().swap(pixels_);
  width_ = height_ = 0;
}

}  // namespace engine
