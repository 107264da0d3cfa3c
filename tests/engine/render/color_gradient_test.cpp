/*
 * Checks how a colour gradient turns a time into a colour from two independent key lists, one for
 * colour and one for alpha. The tests other than the one on defaults start from the gradient of
 * ThreeKeys, whose colour and alpha keys mostly sit at different times, so mixing up the lists
 * would change the result. Evaluate is the probe throughout, also to show that a refused SetKeys
 * left the gradient as it was.
 */
#include "engine/render/color_gradient.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using engine::AlphaKey;
using engine::Color;
using engine::ColorGradient;
using engine::ColorKey;
using engine::GradientMode;

// Red at 0, green at 0.5, blue at 1; alpha 0 at 0.2 and 1 at 0.6. Given out
// of order, which SetKeys sorts.
ColorGradient ThreeKeys() {
  ColorGradient g;
  g.SetKeys({{{0, 0, 1, 1}, 1}, {{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 0.5f}}, {{1, 0.6f}, {0, 0.2f}});
  return g;
}

TEST(ColorGradientTest, BlendsBetweenNeighbouringKeys) {
  const ColorGradient g = ThreeKeys();
  // At 0.25 the colour is half-way from red (0) to green (0.5), while alpha is (0.25 - 0.2) / (0.6
  // - 0.2) = 0.125. Times beyond the keys take the nearest end key.
  struct Case {
    float t;
    Color expected;
  } cases[] = {
      {-1, {1, 0, 0, 0}},       {0, {1, 0, 0, 0}},           {0.25f, {0.5f, 0.5f, 0, 0.125f}},
      {0.5f, {0, 1, 0, 0.75f}}, {0.75f, {0, 0.5f, 0.5f, 1}}, {1, {0, 0, 1, 1}},
      {7, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.t;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.t;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.t;
  }
  EXPECT_EQ(g.ColorKeys().front().time, 0);
  EXPECT_EQ(g.AlphaKeys().front().time, 0.2f);
}

TEST(ColorGradientTest, FixedModeHoldsTheNextKey) {
  ColorGradient g = ThreeKeys();
  g.mode = GradientMode::Fixed;
  // Colour and alpha pick their next key separately: 0.1 gives green from 0.5 but alpha 0 from
  // 0.2. A time exactly on a key takes that key.
  EXPECT_EQ(g.Evaluate(0.1f), (Color{0, 1, 0, 0}));
  EXPECT_EQ(g.Evaluate(0.5f), (Color{0, 1, 0, 1}));
  EXPECT_EQ(g.Evaluate(0.51f), (Color{0, 0, 1, 1}));
  EXPECT_EQ(g.Evaluate(0), (Color{1, 0, 0, 0}));
}

TEST(ColorGradientTest, DefaultsToOpaqueWhiteAndOneKeyIsConstant) {
  ColorGradient g;
  EXPECT_EQ(g.Evaluate(0.3f), (Color{1, 1, 1, 1}));
  g.SetKeys({{{0.2f, 0.4f, 0.6f, 1}, 0.5f}}, {{0.5f, 0.9f}});
  EXPECT_EQ(g.Evaluate(0), (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_EQ(g.Evaluate(1), (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_EQ(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), g.Evaluate(0));
}

TEST(ColorGradientTest, BadKeysAreRefusedAndTheOldOnesKept) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ColorGradient g = ThreeKeys();
  const std::vector<ColorKey> colors = {{{1, 1, 1, 1}, 0}};
  const std::vector<AlphaKey> alphas = {{1, 0}};
  EXPECT_THROW(g.SetKeys({}, alphas), std::invalid_argument);
  EXPECT_THROW(g.SetKeys(colors, {}), std::invalid_argument);
  EXPECT_THROW(g.SetKeys(std::vector<ColorKey>(9, colors[0]), alphas), std::invalid_argument);
  EXPECT_THROW(g.SetKeys({{{1, 1, 1, 1}, 1.5f}}, alphas), std::invalid_argument);
  EXPECT_THROW(g.SetKeys(colors, {{1, nan}}), std::invalid_argument);
  EXPECT_THROW(g.SetKeys({{{nan, 1, 1, 1}, 0}}, alphas), std::invalid_argument);
  EXPECT_THROW(g.SetAlphaKeys({{nan, 0}}), std::invalid_argument);
  EXPECT_EQ(g.ColorKeys().size(), 3u);
  // Half red at 0.25 needs the old red and green keys, so the values survived, not just their
  // count.
  EXPECT_NEAR(g.Evaluate(0.25f).r, 0.5f, 1e-6);
}

}  // namespace
