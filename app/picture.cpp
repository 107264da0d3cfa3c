/*
 * Blends premultiplied colours straight into the words of a cairo image surface and lets cairo
 * draw on the same memory. Cairo must flush before its pixels are touched directly and must be
 * told afterwards that they changed, so two flags record which side worked since the last switch:
 * BeginPixelWrites handles the change to direct writes, Surface the change back. Reading a pixel
 * undoes the premultiplying, and encoding goes through cairo's PNG writer into a string.
 */
#include "app/picture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace app {
namespace {

// Channels outside 0..1 are clamped and the rest round to nearest: 0.5 gives 127.5 + 0.5, so 128.
// Alpha goes in the top byte of a native-endian word, as CAIRO_FORMAT_ARGB32 requires.
uint32_t Pack(float a, float r, float g, float b) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f);
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The premultiplied colour c blended over the word, source over.
uint32_t Blended(uint32_t word, const float (&c)[4]) {
  if (c[3] == 1) return Pack(1, c[0], c[1], c[2]);  // what was there does not show
  // Half-transparent red {0.5, 0, 0, 0.5} over opaque white keeps half of what was there: alpha
  // and red come to 1, green and blue to 0.5, giving 0xFFFF8080.
  const float keep = 1 - c[3];
  auto channel = [&](int shift) { return (word >> shift & 0xFF) / 255.0f * keep; };
  return Pack(c[3] + channel(24), c[0] + channel(16), c[1] + channel(8), c[2] + channel(0));
}

}  // namespace

Picture::Picture(int width, int height, engine::Color32 background)
    : width_(width), height_(height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("a picture's sides must be 1 to " + std::to_string(kMaxSide) +
                                " pixels, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(surface_));
    // A constructor that throws runs no destructor, so the surface is released here.
    cairo_surface_destroy(surface_);
    throw std::runtime_error("cannot make a picture: " + reason);
  }
  data_ = cairo_image_surface_get_data(surface_);
  stride_ = cairo_image_surface_get_stride(surface_);
  const float a = background.a / 255.0f;
  const uint32_t fill =
      Pack(a, background.r / 255.0f * a, background.g / 255.0f * a, background.b / 255.0f * a);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Word(x, y) = fill;
  cairo_surface_mark_dirty(surface_);
}

Picture::~Picture() {
  // Null after a move, when the new picture owns the surface.
  if (surface_) cairo_surface_destroy(surface_);
}

Picture::Picture(Picture&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      surface_(std::exchange(other.surface_, nullptr)),
      data_(other.data_),
      stride_(other.stride_),
      pixels_written_(other.pixels_written_),
      cairo_drew_(other.cairo_drew_) {}

uint32_t& Picture::Word(int x, int y) const {
  // Row y = 0 is stored last. The stride counts bytes, so it is applied before the cast to words.
  return reinterpret_cast<uint32_t*>(data_ + static_cast<size_t>(height_ - 1 - y) * stride_)[x];
}

engine::Color32 Picture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("no pixel at " + std::to_string(x) + ", " + std::to_string(y));
  cairo_surface_flush(surface_);
  const uint32_t word = Word(x, y);
  const uint32_t a = word >> 24;
  auto channel = [a](uint32_t premultiplied) {
    // Rounds to nearest: a premultiplied 64 under alpha 128 gives (16320 + 64) / 128 = 128. Alpha
    // 0 would divide by zero, so its channels read as 0.
    return static_cast<uint8_t>(a == 0 ? 0 : (premultiplied * 255 + a / 2) / a);
  };
  return {channel(word >> 16 & 0xFF), channel(word >> 8 & 0xFF), channel(word & 0xFF),
          static_cast<uint8_t>(a)};
}

void Picture::BeginPixelWrites() {
  if (cairo_drew_) {
    cairo_surface_flush(surface_);
    cairo_drew_ = false;
  }
  pixels_written_ = true;
}

void Picture::BlendPixel(int x, int y, const float (&c)[4]) {
  BeginPixelWrites();
  uint32_t& word = Word(x, y);
  word = Blended(word, c);
}

void Picture::BlendSpan(int x_begin, int x_end, int y, const float (&c)[4]) {
  // Leaves before row[0] is read, which an empty span may not have.
  if (x_begin >= x_end) return;
  BeginPixelWrites();
  uint32_t* const row = &Word(x_begin, y);
  const int count = x_end - x_begin;
  if (c[3] == 1) {
    std::fill(row, row + count, Blended(row[0], c));
    return;
  }
  // Over a run of equal words (a plain area below) the result is the same.
  uint32_t under = row[0], over = Blended(under, c);
  for (int i = 0; i < count; ++i) {
    if (row[i] != under) {
      under = row[i];
      over = Blended(under, c);
    }
    row[i] = over;
  }
}

cairo_surface_t* Picture::Surface() {
  // After blending more pixels, ask for the surface again before drawing: this call is what tells
  // cairo of them and makes the next blend flush cairo's drawing.
  if (pixels_written_) {
    cairo_surface_mark_dirty(surface_);
    pixels_written_ = false;
  }
  cairo_drew_ = true;
  return surface_;
}

std::string Picture::Png() const {
  std::string out;
  cairo_surface_flush(surface_);
  cairo_surface_mark_dirty(surface_);
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface_, &AppendToString, &out);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot encode the picture: ") +
                             cairo_status_to_string(status));
  return out;
}

}  // namespace app
