/*
 * Keeps a one-byte-per-pixel mask that starts fully open and is then only narrowed: both Keep
 * methods write nothing but zeros, so successive calls intersect. The bytes are written directly
 * into cairo's memory, which is why each change ends with Changed.
 */
#include "app/pixel_mask.h"

#include <algorithm>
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

// The delegated constructor makes a surface of the same size and format, so the strides match and
// all rows copy as one block.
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
  // The sum is twice the signed area. Corners that are nan or infinite make it non-finite and
  // close the whole mask, like a flat quad.
  const bool usable = std::isfinite(area) && std::abs(area) > 1e-9;
  const double sign = area > 0 ? 1 : -1;  // counter-clockwise corners give area > 0
  for (int i = 0; i < 4; ++i) {
    const engine::Vector2 p = quad[i], q = quad[(i + 1) % 4];
    // For corners (0,0), (4,0), (4,4), (0,4) the sum is 32 and the first edge becomes 0*x + 4*y +
    // 0, positive above it. Clockwise corners flip the sign, so inside stays positive.
    cross[i][0] = -(double(q.y) - p.y) * sign;
    cross[i][1] = (double(q.x) - p.x) * sign;
    cross[i][2] = -(cross[i][0] * p.x + cross[i][1] * p.y);
  }
  // Only centres inside the quad's bounding box are tested; the rest close at once.
  double x_lo = quad[0].x, x_hi = x_lo, y_lo = quad[0].y, y_hi = y_lo;
  for (const engine::Vector2 p : quad) {
    x_lo = std::min(x_lo, double(p.x)), x_hi = std::max(x_hi, double(p.x));
    y_lo = std::min(y_lo, double(p.y)), y_hi = std::max(y_hi, double(p.y));
  }
  auto first_centre_at_or_above = [](double v, int limit) {
    // Pixel x has its centre at x + 0.5: v = 2.3 gives ceil(1.8) = 2, whose centre is 2.5.
    // Clamping comes before the cast, so a far-off quad cannot overflow the int.
    return static_cast<int>(std::clamp(std::ceil(v - 0.5), 0.0, double(limit)));
  };
  const int x0 = usable ? first_centre_at_or_above(x_lo, width_) : width_;
  // The upper bounds are exclusive. The small addition keeps a centre that lies exactly on the far
  // side: x_hi = 2.5 gives 3, so column 2 is still tested.
  const int x1 = usable ? first_centre_at_or_above(x_hi + 1e-9, width_) : width_;
  const int y0 = usable ? first_centre_at_or_above(y_lo, height_) : height_;
  const int y1 = usable ? first_centre_at_or_above(y_hi + 1e-9, height_) : height_;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = data_ + Offset(0, y);
    if (y < y0 || y >= y1 || x0 >= x1) {
      std::memset(row, 0, width_);
      continue;
    }
    std::memset(row, 0, x0);
    std::memset(row + x1, 0, width_ - x1);
    for (int x = x0; x < x1; ++x) {
      bool inside = true;
      for (int i = 0; i < 4 && inside; ++i)
        inside = cross[i][0] * (x + 0.5) + cross[i][1] * (y + 0.5) + cross[i][2] >= 0;
      if (!inside) row[x] = 0;
    }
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
