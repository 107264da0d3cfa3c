#include "app/triangle_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app {
namespace {

// Positions snap to a sixteenth of a pixel, so edge tests are exact integers
// and a shared edge gives the same answer from both of its triangles.
constexpr int64_t kSubpixels = 16;

struct Fixed {
  int64_t x, y;
};

Fixed Snap(engine::Vector2 p) {
  return {std::llround(double(p.x) * kSubpixels), std::llround(double(p.y) * kSubpixels)};
}

// Twice the signed area of (a, b, p): above 0 when p is left of a->b.
int64_t Edge(Fixed a, Fixed b, Fixed p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A pixel centre exactly on an edge belongs to the triangle only for edges
// going down, or going left when level (with the interior on the left).
bool OwnsEdge(Fixed a, Fixed b) {
  return b.y < a.y || (b.y == a.y && b.x < a.x);
}

// The texel colour at uv, premultiplied, bilinear between pixel centres and
// clamped at the borders.
void Sample(const engine::Texture& texture, engine::Vector2 uv, float (&out)[4]) {
  const int w = texture.Width(), h = texture.Height();
  const float fx = std::clamp(uv.x, 0.0f, 1.0f) * w - 0.5f;
  const float fy = std::clamp(uv.y, 0.0f, 1.0f) * h - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  const uint8_t* pixels = texture.Pixels().data();
  for (float& v : out) v = 0;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      const float weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      if (weight == 0) continue;
      const int x = std::clamp(x0 + dx, 0, w - 1), y = std::clamp(y0 + dy, 0, h - 1);
      const uint8_t* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
      // Multiplied by the reciprocal: a division per channel made this the
      // painter's slowest step.
      constexpr float kByte = 1 / 255.0f;
      const float a = p[3] * kByte;
      const float colour = weight * a * kByte;
      out[0] += p[0] * colour;
      out[1] += p[1] * colour;
      out[2] += p[2] * colour;
      out[3] += weight * a;
    }
}

}  // namespace

void FillTriangle(Picture& picture, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, const engine::Texture* texture, const PixelMask* clip) {
  const RasterVertex* v[3] = {&a, &b, &c};
  Fixed p[3] = {Snap(a.position), Snap(b.position), Snap(c.position)};
  int64_t area = Edge(p[0], p[1], p[2]);
  if (area == 0) return;
  if (area < 0) {  // counter-clockwise from here on
    std::swap(v[1], v[2]);
    std::swap(p[1], p[2]);
    area = -area;
  }
  const bool owns[3] = {OwnsEdge(p[1], p[2]), OwnsEdge(p[2], p[0]), OwnsEdge(p[0], p[1])};

  auto pixel_of = [](int64_t fixed) { return static_cast<int>(fixed / kSubpixels); };
  const int x_min = std::max(0, pixel_of(std::min({p[0].x, p[1].x, p[2].x})) - 1);
  const int x_max = std::min(picture.Width() - 1, pixel_of(std::max({p[0].x, p[1].x, p[2].x})));
  const int y_min = std::max(0, pixel_of(std::min({p[0].y, p[1].y, p[2].y})) - 1);
  const int y_max = std::min(picture.Height() - 1, pixel_of(std::max({p[0].y, p[1].y, p[2].y})));

  // One colour over the whole triangle (no texture, the vertices alike, no
  // mask): the same for every pixel, made once.
  const bool uniform = !clip && !texture && a.color == b.color && b.color == c.color;
  const float uniform_out[4] = {a.color.r * a.color.a, a.color.g * a.color.a, a.color.b * a.color.a,
                                a.color.a};
  if (uniform && uniform_out[3] <= 0) return;

  const double per_area = 1 / double(area);
  // The edge functions step by whole pixels along a row: exact integers.
  const int64_t step[3] = {-(p[2].y - p[1].y) * kSubpixels, -(p[0].y - p[2].y) * kSubpixels,
                           -(p[1].y - p[0].y) * kSubpixels};
  for (int y = y_min; y <= y_max; ++y) {
    const Fixed first{x_min * kSubpixels + kSubpixels / 2, y * kSubpixels + kSubpixels / 2};
    int64_t w[3] = {Edge(p[1], p[2], first), Edge(p[2], p[0], first), Edge(p[0], p[1], first)};
    // A row crosses the triangle in one run of pixels: a uniform triangle
    // blends the run at once.
    int run_begin = -1, run_end = -1;
    for (int x = x_min; x <= x_max; ++x, w[0] += step[0], w[1] += step[1], w[2] += step[2]) {
      bool inside = true;
      for (int i = 0; i < 3; ++i) inside = inside && (w[i] > 0 || (w[i] == 0 && owns[i]));
      if (uniform) {
        if (inside && run_begin < 0) run_begin = x;
        if (inside) run_end = x + 1;
        if (!inside && run_begin >= 0) break;
        continue;
      }
      if (!inside) continue;
      if (clip && !clip->Covers(x, y)) continue;
      float weight[3];
      for (int i = 0; i < 3; ++i) weight[i] = static_cast<float>(double(w[i]) * per_area);
      auto mix = [&](auto field) {
        return weight[0] * field(*v[0]) + weight[1] * field(*v[1]) + weight[2] * field(*v[2]);
      };
      const float alpha = mix([](const RasterVertex& r) { return r.color.a; });
      float out[4] = {mix([](const RasterVertex& r) { return r.color.r; }) * alpha,
                      mix([](const RasterVertex& r) { return r.color.g; }) * alpha,
                      mix([](const RasterVertex& r) { return r.color.b; }) * alpha, alpha};
      if (texture) {
        float texel[4];
        Sample(*texture,
               {mix([](const RasterVertex& r) { return r.uv.x; }),
                mix([](const RasterVertex& r) { return r.uv.y; })},
               texel);
        for (int i = 0; i < 4; ++i) out[i] *= texel[i];
      }
      if (out[3] <= 0) continue;
      picture.BlendPixel(x, y, out);
    }
    if (uniform && run_begin >= 0) picture.BlendSpan(run_begin, run_end, y, uniform_out);
  }
}

}  // namespace app
