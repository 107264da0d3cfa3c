// Triangles of one colour are filled a row's run at a time; any other goes
// pixel by pixel. Both must cover the same pixels with the same colour.

#include "app/triangle_raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/texture.h"

namespace {

using app::Picture;
using app::RasterVertex;
using engine::Vector2;

constexpr engine::Color32 kBackground{10, 20, 30, 255};

struct Triangle {
  Vector2 a, b, c;
};

// Stripes under the triangles, so that what a translucent one lets through
// differs from pixel to pixel.
void PaintStripes(Picture& picture) {
  const float stripe[4] = {0.8f, 0.8f, 0.8f, 1};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); x += 3) picture.BlendPixel(x, y, stripe);
}

// The triangle in one colour (runs), and the same through a white texel,
// which leaves the colour as it is but takes the pixel-by-pixel way.
void ExpectBothWaysAlike(const Triangle& t, engine::Color colour) {
  const engine::Texture white(1, 1, {255, 255, 255, 255});
  Picture base(40, 30, kBackground), runs(40, 30, kBackground), pixels(40, 30, kBackground);
  for (Picture* picture : {&base, &runs, &pixels}) PaintStripes(*picture);
  app::FillTriangle(runs, {t.a, colour, {}}, {t.b, colour, {}}, {t.c, colour, {}}, nullptr);
  app::FillTriangle(pixels, {t.a, colour, {}}, {t.b, colour, {}}, {t.c, colour, {}}, &white);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const engine::Color32 was = base.PixelAt(x, y);
      const engine::Color32 r = runs.PixelAt(x, y), p = pixels.PixelAt(x, y);
      ASSERT_EQ(r == was, p == was) << "pixel " << x << ", " << y;
      ASSERT_LE(std::abs(r.r - p.r) + std::abs(r.g - p.g) + std::abs(r.b - p.b), 3)
          << "pixel " << x << ", " << y;
    }
}

TEST(TriangleRaster, OneColourTrianglesCoverWhatThePixelByPixelWayCovers) {
  const engine::Color opaque{0.9f, 0.4f, 0.1f, 1}, translucent{0.2f, 0.7f, 0.9f, 0.5f};
  const Triangle fixed[] = {
      {{0, 0}, {40, 0}, {0, 30}},                    // a half of the picture
      {{40, 0}, {40, 30}, {0, 30}},                  // the other half, sharing its diagonal
      {{5.5f, 5.5f}, {20.5f, 5.5f}, {5.5f, 20.5f}},  // edges through pixel centres
      {{-20, -10}, {70, 12}, {15, 50}},              // larger than the picture on all sides
      {{3, 2}, {37, 3}, {36, 3.2f}},                 // a sliver
      {{10, 10}, {20, 10}, {30, 10}},                // no area
      {{50, 40}, {60, 40}, {55, 50}},                // off the picture
  };
  for (const Triangle& t : fixed)
    for (const engine::Color& colour : {opaque, translucent}) {
      SCOPED_TRACE(std::to_string(t.a.x) + "," + std::to_string(t.a.y) + " " +
                   std::to_string(t.b.x) + "," + std::to_string(t.b.y) + " " +
                   std::to_string(t.c.x) + "," + std::to_string(t.c.y) + " alpha " +
                   std::to_string(colour.a));
      ExpectBothWaysAlike(t, colour);
    }
  std::mt19937 random(23);
  std::uniform_real_distribution<float> coordinate(-10, 50);
  for (int i = 0; i < 200; ++i) {
    const Triangle t{{coordinate(random), coordinate(random)},
                     {coordinate(random), coordinate(random)},
                     {coordinate(random), coordinate(random)}};
    SCOPED_TRACE("random triangle " + std::to_string(i));
    ExpectBothWaysAlike(t, i % 2 ? opaque : translucent);
  }
}

// Two triangles of a quad at half alpha blend each pixel once, run or not.
TEST(TriangleRaster, QuadAtHalfAlphaInOneColourHasNoSeam) {
  Picture picture(20, 20, kBackground);
  const engine::Color half{1, 1, 1, 0.5f};
  app::FillTriangle(picture, {{2, 2}, half, {}}, {{18, 2}, half, {}}, {{18, 18}, half, {}},
                    nullptr);
  app::FillTriangle(picture, {{2, 2}, half, {}}, {{18, 18}, half, {}}, {{2, 18}, half, {}},
                    nullptr);
  const engine::Color32 inside = picture.PixelAt(10, 5);
  EXPECT_NE(inside, kBackground);
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 18; ++x) ASSERT_EQ(picture.PixelAt(x, y), inside) << x << ", " << y;
  EXPECT_EQ(picture.PixelAt(1, 10), kBackground);
  EXPECT_EQ(picture.PixelAt(18, 10), kBackground);
}

}  // namespace
