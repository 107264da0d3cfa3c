#pragma once
// A picture of the screen: premultiplied ARGB pixels in a cairo image surface,
// so that triangles rasterized here and texts drawn by cairo meet in one
// buffer. Points are screen pixels from the bottom-left corner, y upwards, as
// the UI's screen space; rows are stored top row first, as PNG files keep them.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "engine/math.h"

namespace app {

class Picture {
 public:
  static constexpr int kMaxSide = 16384;

  // Throws std::invalid_argument unless both sides are 1 to kMaxSide.
  Picture(int width, int height, engine::Color32 background);
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&&) = delete;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The pixel at a screen point, not premultiplied; throws std::out_of_range
  // outside the picture.
  engine::Color32 PixelAt(int x, int y) const;

  // Blends a premultiplied colour (each channel 0..1) over the pixel, source
  // over; the point must lie inside.
  void BlendPixel(int x, int y, const float (&premultiplied)[4]);

  // BlendPixel over the pixels x_begin to x_end (not included) of row y,
  // which must lie inside; the same words, quicker for long runs.
  void BlendSpan(int x_begin, int x_end, int y, const float (&premultiplied)[4]);

  // For drawing with cairo: the surface, with the pixels blended so far.
  cairo_surface_t* Surface();

  // The PNG file of the picture.
  std::string Png() const;

 private:
  uint32_t& Word(int x, int y) const;
  // Before pixels are written here: what cairo drew is flushed to them.
  void BeginPixelWrites();

  int width_;
  int height_;
  cairo_surface_t* surface_;
  unsigned char* data_ = nullptr;  // the surface's pixels, fixed for its life
  int stride_ = 0;
  bool pixels_written_ = false;  // by BlendPixel since cairo last drew
  bool cairo_drew_ = false;      // since BlendPixel last wrote
};

}  // namespace app
