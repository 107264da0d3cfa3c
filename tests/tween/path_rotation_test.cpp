// Paths through waypoints and rotations by mode.

#include <gtest/gtest.h>

#include "tests/tween/tween_fixture.h"
#include "tween/path.h"
#include "tween/shortcuts.h"

namespace tween_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using tweening::Path;
using tweening::PathKind;
using tweening::RotationMode;

// Checks path geometry on its own, then drives path and rotation tweens on a scene object and
// reads the transform back. PathTest builds Path values directly and samples them at fractions of
// their length. MotionTest tweens one object called "mover", steps the engine with Frames and
// compares positions or angles part way and at the end. The tweens last one second, which is 60
// frames, so frame counts translate directly into fractions of the way.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// At takes a fraction of the total length, not of the point count: the legs are 10 and 30 long, so
// 0.25 is 10 units, the corner, and 0.5 is 20 units, a third of the way up the second leg.
TEST(PathTest, WalksAtAnEvenSpeedThroughEveryPoint) {
  const Path straight({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}, PathKind::Linear);
  EXPECT_FLOAT_EQ(straight.Length(), 40);
  ExpectNear(straight.At(0.25f), {10, 0, 0});
  ExpectNear(straight.At(0.5f), {10, 10, 0});

  const Path curve({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, PathKind::CatmullRom);
  EXPECT_EQ(curve.At(0), (Vector3{0, 0, 0}));
  EXPECT_EQ(curve.At(1), (Vector3{20, 0, 0}));
  ExpectNear(curve.At(0.5f), {10, 10, 0}, 1e-2f);  // a symmetric curve peaks halfway
  // The straight legs are the shortest route through the same points, about 28.28 long, so the
  // curve can't be shorter beyond the small tolerance.
  EXPECT_GT(curve.Length(),
            Path({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, PathKind::Linear).Length() - 1e-3f);
  EXPECT_THROW(Path({{0, 0, 0}}, PathKind::Linear), std::invalid_argument);
}

class MotionTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    object = engine_->CreateObject("mover");
    transform = tweening::TransformOf(object);
  }
  // A linear ease makes the fraction of frames played equal to the fraction of the way, which the
  // midway checks depend on. The tween is handed back so that the call can wrap its creation.
  template <class T>
  T Linear(T tween) {
    tween->SetEase({tweening::EaseKind::Linear, {}, {}});
    return tween;
  }
  engine::Ref<engine::SceneObject> object;
  tweening::TransformRef transform;
};

TEST_F(MotionTest, PathTweenFollowsTheWaypointsToTheLast) {
  object->GetTransform().SetPosition({0, 0, 0});
  // The object's current position is the start and isn't listed: the path is 20 long, so 30 frames
  // reach the first waypoint.
  Linear(tweening::TweenPath(transform, {{10, 0, 0}, {10, 10, 0}}, 1));
  Frames(30);
  ExpectNear(object->GetTransform().Position(), {10, 0, 0});
  Frames(30);
  EXPECT_EQ(object->GetTransform().Position(), (Vector3{10, 10, 0}));
  EXPECT_THROW(tweening::TweenPath(transform, {}, 1), std::invalid_argument);
}

TEST_F(MotionTest, RotationModes) {
  auto z_angle = [&] { return object->GetTransform().LocalEulerAngles().z; };
  // Shortest: from 10 to 350 turns back through 0.
  object->GetTransform().SetLocalEulerAngles({0, 0, 10});
  Linear(tweening::TweenLocalRotation(transform, {0, 0, 350}, 1, RotationMode::Shortest));
  Frames(30);
  // Wraps the angle into -180 to 180, so that a result just below 360 also counts as near 0:
  // 359.9995 becomes -0.0005.
  EXPECT_NEAR(engine::Repeat(z_angle() + 180, 360.0f) - 180, 0, 1e-3f);
  Frames(30);
  EXPECT_NEAR(z_angle(), 350, 1e-3f);

  // Full turns: 0 to 720 has made a half turn after a quarter of the time.
  object->GetTransform().SetLocalEulerAngles({0, 0, 0});
  Linear(tweening::TweenLocalRotation(transform, {0, 0, 720}, 1, RotationMode::FullTurns));
  Frames(15);
  EXPECT_NEAR(z_angle(), 180, 1e-2f);
  // Plays out the remaining 45 frames, or this tween would still be writing the rotation during
  // the cases below.
  Frames(45);

  // The added modes turn about the world's or the object's own axes.
  const Quaternion tilted = Quaternion::Euler({90, 0, 0});
  const Quaternion turn = Quaternion::Euler({0, 0, 90});
  for (RotationMode mode : {RotationMode::AddWorldAxes, RotationMode::AddLocalAxes}) {
    object->GetTransform().SetLocalRotation(tilted);
    tweening::TweenLocalRotation(transform, {0, 0, 90}, 1, mode);
    Frames(60);
    // The right-hand factor applies first. A world turn about z leaves the already tilted y axis
    // on the z line, while a local turn swings it onto the x line, so the two modes can't pass for
    // each other.
    const Vector3 expected =
        (mode == RotationMode::AddWorldAxes ? turn * tilted : tilted * turn) * Vector3{0, 1, 0};
    ExpectNear(object->GetTransform().LocalRotation() * Vector3{0, 1, 0}, expected);
  }
}

}  // namespace
}  // namespace tween_test
