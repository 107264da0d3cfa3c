// The demo build's sprite is the picture its generator below draws. To make
// the file again:
//   M3_WRITE_DEMO_SPRITE=1 build/dev/tests/app/app_snapshot_test --gtest_filter='DemoSprite*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/picture.h"
#include "engine/assets/texture.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

namespace {

constexpr int kSide = 64;
const std::filesystem::path kFile =
    std::filesystem::path(M3_DEMO_DIR) / "resources/Textures/demo/gem.png";

// A round gem: a rim, a body shaded from top to bottom and a highlight; clear
// around it. Whole numbers only, so the picture is the same everywhere.
engine::Color32 GemPixel(int x, int y) {
  const int dx = 2 * x - (kSide - 1), dy = 2 * y - (kSide - 1);  // from the centre, doubled
  const int d2 = dx * dx + dy * dy;
  if (d2 > 56 * 56) return {0, 0, 0, 0};
  if (d2 > 50 * 50) return {24, 52, 110, 255};
  if ((dx + 20) * (dx + 20) + (dy - 22) * (dy - 22) <= 12 * 12) return {236, 246, 255, 255};
  return {static_cast<uint8_t>(40 + 2 * y), static_cast<uint8_t>(120 + y),
          static_cast<uint8_t>(200 + y / 2), 255};
}

std::string GemPng() {
  app::Picture picture(kSide, kSide, {0, 0, 0, 0});
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const engine::Color32 c = GemPixel(x, y);
      const float premultiplied[4] = {c.r / 255.0f * c.a / 255.0f, c.g / 255.0f * c.a / 255.0f,
                                      c.b / 255.0f * c.a / 255.0f, c.a / 255.0f};
      picture.BlendPixel(x, y, premultiplied);
    }
  return picture.Png();
}

TEST(DemoSpriteTest, IsWhatItsGeneratorDraws) {
  if (std::getenv("M3_WRITE_DEMO_SPRITE")) {
    std::filesystem::create_directories(kFile.parent_path());
    engine::WriteFileAtomically(kFile, GemPng());
  }
  const auto texture = engine::Texture::FromPng(engine::ReadExistingFile(kFile));
  ASSERT_EQ(texture->Width(), kSide);
  ASSERT_EQ(texture->Height(), kSide);
  int differing = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) differing += !(texture->PixelAt(x, y) == GemPixel(x, y));
  EXPECT_EQ(differing, 0) << "demo/resources/Textures/demo/gem.png is stale: see the top of "
                             "this file";
}

}  // namespace
