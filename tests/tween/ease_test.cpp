#include "tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tweening {
namespace {

struct Known {
  EaseKind kind;
  float t;
  float expected;
};

// Values of the published equations (back: overshoot 1.70158; elastic:
// amplitude 1, period 0.3), worked out by hand from their formulas.
const Known kKnown[] = {
    {EaseKind::Linear, 0.25f, 0.25f},         {EaseKind::InSine, 0.5f, 0.2928932f},
    {EaseKind::OutSine, 0.5f, 0.7071068f},    {EaseKind::InOutSine, 0.25f, 0.1464466f},
    {EaseKind::InQuad, 0.5f, 0.25f},          {EaseKind::OutQuad, 0.5f, 0.75f},
    {EaseKind::InOutQuad, 0.25f, 0.125f},     {EaseKind::InOutQuad, 0.75f, 0.875f},
    {EaseKind::InCubic, 0.5f, 0.125f},        {EaseKind::OutCubic, 0.5f, 0.875f},
    {EaseKind::InOutCubic, 0.25f, 0.0625f},   {EaseKind::InQuart, 0.5f, 0.0625f},
    {EaseKind::OutQuart, 0.5f, 0.9375f},      {EaseKind::InOutQuart, 0.25f, 0.03125f},
    {EaseKind::InQuint, 0.5f, 0.03125f},      {EaseKind::OutQuint, 0.5f, 0.96875f},
    {EaseKind::InOutQuint, 0.25f, 0.015625f}, {EaseKind::InExpo, 0.5f, 0.03125f},
    {EaseKind::OutExpo, 0.5f, 0.96875f},      {EaseKind::InOutExpo, 0.25f, 0.015625f},
    {EaseKind::InCirc, 0.5f, 0.1339746f},     {EaseKind::OutCirc, 0.5f, 0.8660254f},
    {EaseKind::InOutCirc, 0.25f, 0.0669873f}, {EaseKind::InBack, 0.5f, -0.0876975f},
    {EaseKind::OutBack, 0.5f, 1.0876975f},    {EaseKind::InOutBack, 0.25f, -0.0996818f},
    {EaseKind::InElastic, 0.5f, -0.015625f},  {EaseKind::OutElastic, 0.5f, 1.015625f},
    {EaseKind::InBounce, 0.5f, 0.234375f},    {EaseKind::OutBounce, 0.5f, 0.765625f},
    {EaseKind::OutBounce, 0.2f, 0.3025f},     {EaseKind::InOutBounce, 0.25f, 0.1171875f},
};

TEST(EaseTest, PublishedValues) {
  for (const auto& k : kKnown) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(k.kind) << " at " << k.t);
    EXPECT_NEAR(Ease(k.kind, k.t), k.expected, 2e-6f);
  }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsSymmetricInOut) {
  for (int i = 0; i <= static_cast<int>(EaseKind::InOutBounce); ++i) {
    const auto kind = static_cast<EaseKind>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(Ease(kind, 0), 0.0f);
    EXPECT_EQ(Ease(kind, 1), 1.0f) << "a finished tween lands exactly on its end";
    EXPECT_EQ(Ease(kind, -3), 0.0f) << "clamped";
    EXPECT_EQ(Ease(kind, 7), 1.0f);
  }
  // The in-out forms pass the middle at one half (elastic and back too).
  for (EaseKind kind :
       {EaseKind::InOutSine, EaseKind::InOutQuad, EaseKind::InOutCubic, EaseKind::InOutExpo,
        EaseKind::InOutCirc, EaseKind::InOutBack, EaseKind::InOutElastic, EaseKind::InOutBounce})
    EXPECT_NEAR(Ease(kind, 0.5f), 0.5f, 1e-6f) << static_cast<int>(kind);
}

TEST(EaseTest, StrengthAndPeriodShapeBackAndElastic) {
  // No overshoot: InBack is a cubic.
  EXPECT_NEAR(Ease({EaseKind::InBack, 0.0f, {}}, 0.5f), 0.125f, 1e-6f);
  EXPECT_GT(Ease({EaseKind::OutBack, 3.0f, {}}, 0.5f), Ease(EaseKind::OutBack, 0.5f));
  // Period 0.5 from 0.5 to 1 in an OutElastic: the wave turns once in half
  // the time, so at 0.75 the shift (0.125) leaves sin(2.5 pi) = 1.
  EXPECT_NEAR(Ease({EaseKind::OutElastic, {}, 0.5f}, 0.75f), 1 + std::pow(2.0f, -7.5f), 1e-6f);
  // An amplitude below 1 counts as 1.
  EXPECT_NEAR(Ease({EaseKind::OutElastic, 0.2f, {}}, 0.4f), Ease(EaseKind::OutElastic, 0.4f),
              1e-7f);
}

}  // namespace
}  // namespace tweening
