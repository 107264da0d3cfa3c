#include "app/pixel_mask.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace app {
namespace {

cairo_surface_t* MakeSurface(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    const std::string reason = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot make a pixel mask: " + reason);
  }
  return surface;
}

}  // namespace

PixelMask::PixelMask(int width, int height)
    : width_(width), height_(height), surface_(MakeSurface(width, height)) {
  stride_ = cairo_image_surface_get_stride(surface_);
  data_ = cairo_image_surface_get_data(surface_);
  std::memset(data_, 255, static_cast<size_t>(stride_) * height_);
  Changed();
}

PixelMask::PixelMask(const PixelMask& other) : PixelMask(other.width_, other.height_) {
  cairo_surface_flush(other.surface_);
  std::memcpy(data_, other.data_, static_cast<size_t>(stride_) * height_);
  Changed();
}

PixelMask::~PixelMask() {
  cairo_surface_destroy(surface_);
}

void PixelMask::KeepInside(const std::array<engine::Vector2, 4>& quad) {
  double cross[4][3];  // per edge a, b, c of a*x + b*y + c, positive inside
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Vector2 p = quad[i], q = quad[(i + 1) % 4];
    area += double(p.x) * q.y - double(q.x) * p.y;
  }
  const bool usable = std::isfinite(area) && std::abs(area) > 1e-9;
  const double sign = area > 0 ? 1 : -1;  // counter-clockwise corners give area > 0
  for (int i = 0; i < 4; ++i) {
    const engine::Vector2 p = quad[i], q = quad[(i + 1) % 4];
    cross[i][0] = -(double(q.y) - p.y) * sign;
    cross[i][1] = (double(q.x) - p.x) * sign;
    cross[i][2] = -(cross[i][0] * p.x + cross[i][1] * p.y);
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      bool inside = usable;
      for (int i = 0; i < 4 && inside; ++i)
        inside = cross[i][0] * (x + 0.5) + cross[i][1] * (y + 0.5) + cross[i][2] >= 0;
      if (!inside) data_[Offset(x, y)] = 0;
    }
  Changed();
}

void PixelMask::KeepWhereDrawn(const Picture& shape) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (shape.PixelAt(x, y).a == 0) data_[Offset(x, y)] = 0;
  Changed();
}

}  // namespace app
