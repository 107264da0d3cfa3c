// Edge cases of the value arithmetic that Lua reaches: degenerate vectors,
// colour channels out of range, curve keys at taken times.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/curve_evaluation.h"
#include "engine/animation/curve_keys.h"
#include "engine/bounds.h"
#include "engine/math.h"

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(ValuesTest, DegenerateVectorsGiveZeroNotNaN) {
  EXPECT_EQ(engine::Normalized(Vector3{}), Vector3{});
  EXPECT_EQ(engine::Angle(Vector3{}, Vector3{1, 0, 0}), 0);
  EXPECT_EQ(engine::Project(Vector2{1, 2}, Vector2{}), Vector2{});
  EXPECT_EQ(engine::MoveTowards(Vector2{1, 1}, Vector2{1, 1}, 5), (Vector2{1, 1}));
  EXPECT_EQ(engine::ClampMagnitude(Vector3{}, 0), Vector3{});
  // Nearly parallel: rounding must not push the cosine past 1.
  EXPECT_EQ(engine::Angle(Vector3{1, 1e-4f, 0}, Vector3{1, 1e-4f, 0}), 0);
}

TEST(ValuesTest, MoveTowardsByANegativeStepMovesAway) {
  EXPECT_EQ(engine::MoveTowards(Vector2{0, 0}, Vector2{10, 0}, -2), (Vector2{-2, 0}));
}

TEST(ValuesTest, ColourChannelsOutOfRangeOrNaNClampIntoBytes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(engine::ToColor32({nan, -3, 7, 0.5f}), (engine::Color32{0, 0, 255, 128}));
  EXPECT_EQ(engine::Lerp(engine::Color32{0, 0, 0, 0}, {255, 255, 255, 255}, nan),
            (engine::Color32{0, 0, 0, 0}));
  EXPECT_EQ(engine::Lerp(engine::Color32{10, 250, 0, 0}, {0, 255, 0, 0}, -1),
            (engine::Color32{20, 245, 0, 0}));
}

TEST(ValuesTest, KeysStayInTimeOrderAndATakenTimeIsRefused) {
  engine::Curve curve;
  EXPECT_EQ(engine::AddKey(curve, {2, 20}), 0);
  EXPECT_EQ(engine::AddKey(curve, {1, 10}), 0);
  EXPECT_EQ(engine::AddKey(curve, {3, 30}), 2);
  EXPECT_EQ(engine::AddKey(curve, {2, 99}), -1);
  EXPECT_EQ(curve.keys[1].value, 20);
  // Moving a key onto another's time keeps it where it was.
  EXPECT_EQ(engine::MoveKey(curve, 2, {1, 0}), 2);
  EXPECT_EQ(curve.keys[2].value, 30);
  EXPECT_EQ(engine::MoveKey(curve, 0, {5, 50}), 2);
  EXPECT_FLOAT_EQ(engine::Evaluate(curve, 5), 50);
  EXPECT_THROW(engine::RemoveKey(curve, 3), std::out_of_range);
  EXPECT_THROW(engine::MoveKey(curve, -1, {}), std::out_of_range);
  EXPECT_EQ(engine::LinearCurve(1, 2, 1, 5).keys.size(), 1u);  // no division by a zero span
}

TEST(ValuesTest, BoundsGrowToTakeInAPointOutsideEveryAxis) {
  engine::Bounds b = engine::Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3{-3, 4, 0.5f});
  EXPECT_EQ(b.Min(), (Vector3{-3, -1, -1}));
  EXPECT_EQ(b.Max(), (Vector3{1, 4, 1}));
  EXPECT_TRUE(b.Contains({-3, 4, 1}));
}

}  // namespace
