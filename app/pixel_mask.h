#pragma once
// Which pixels of a picture a graphic may draw: one byte a pixel, 255 open and
// 0 closed, in a cairo A8 surface, so the triangle raster tests it pixel by
// pixel and cairo paints texts through it. Points are the picture's: screen
// pixels from the bottom-left corner, y upwards.

#include <cairo.h>

#include <array>
#include <cstdint>

#include "app/picture.h"
#include "engine/math.h"

namespace app {

class PixelMask {
 public:
  // Every pixel open. Throws std::runtime_error when cairo cannot make it.
  PixelMask(int width, int height);
  ~PixelMask();
  PixelMask(const PixelMask& other);
  PixelMask& operator=(const PixelMask&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Whether the pixel is open; the point must lie inside.
  bool Covers(int x, int y) const { return data_[Offset(x, y)] != 0; }

  // Closes every pixel whose centre lies outside the convex quadrilateral
  // (corners in either winding; a centre on an edge stays open). A quad
  // without area closes everything.
  void KeepInside(const std::array<engine::Vector2, 4>& quad);
  // Closes every pixel that the shape leaves fully transparent; the shape has
  // the mask's size.
  void KeepWhereDrawn(const Picture& shape);

  // The pixels as an A8 surface for cairo_mask_surface.
  cairo_surface_t* Surface() const { return surface_; }

 private:
  size_t Offset(int x, int y) const { return static_cast<size_t>(height_ - 1 - y) * stride_ + x; }
  void Changed() { cairo_surface_mark_dirty(surface_); }

  int width_;
  int height_;
  int stride_;
  cairo_surface_t* surface_;
  uint8_t* data_;
};

}  // namespace app
