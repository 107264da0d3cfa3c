// The camera's rays through screen points, and a ray from the screen centre
// hitting what lies ahead.

#include <cmath>
#include <numbers>

#include "engine/math.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Vector3;

// The tolerance is absolute and applies to each axis, which suits the unit directions and small
// coordinates used here.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CameraTest : public enginetest::EngineTest {
 protected:
  // The default screen is 1080 x 1920.
  static constexpr float kWidth = 1080, kHeight = 1920;
  // The object has no parent, so its local position is also its world position. A new camera looks
  // along +z.
  engine::Ref<Camera> MakeCamera(Vector3 at) {
    auto object = engine_->CreateObject("camera");
    object->SetLocalPosition(at);
    return object->AddComponent<Camera>();
  }
  // Half of a 60 degree vertical field of view: tan(30°) is about 0.577, the slope of a ray
  // through the top edge.
  const float tan_half_ = std::tan(30.f * std::numbers::pi_v<float> / 180.f);
};

TEST_F(CameraTest, ScreenPointsMapThroughTheFieldOfView) {
  auto camera = MakeCamera({1, 2, 3});
  EXPECT_NEAR(camera->Aspect(), kWidth / kHeight, 1e-6f);
  const float aspect = camera->Aspect();

  auto centre = camera->ScreenPointToRay({kWidth / 2, kHeight / 2, 0});
  ExpectNear(centre.origin, {1, 2, 3});
  ExpectNear(centre.direction, {0, 0, 1});
  // Screen y grows upwards, so y = 1920 is the top edge and gives a positive slope.
  ExpectNear(camera->ScreenPointToRay({kWidth / 2, kHeight, 0}).direction,
             engine::Normalized({0, tan_half_, 1}));
  ExpectNear(camera->ScreenPointToRay({kWidth, kHeight / 2, 0}).direction,
             engine::Normalized({tan_half_ * aspect, 0, 1}));
  // The z of 7 has no effect on the ray; only x and y choose it.
  ExpectNear(camera->ScreenPointToRay({0, 0, 7}).direction,
             engine::Normalized({-tan_half_ * aspect, -tan_half_, 1}));
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheSize) {
  auto camera = MakeCamera({1, 2, 3});
  camera->orthographic = true;
  camera->orthographicSize = 4;
  const float aspect = camera->Aspect();
  // orthographicSize is half the view's height. With an aspect of 1080 / 1920 = 0.5625 half the
  // width is 4 * 0.5625 = 2.25, so the bottom right ray starts at (3.25, -2, 3).
  auto corner = camera->ScreenPointToRay({kWidth, 0, 0});
  ExpectNear(corner.direction, {0, 0, 1});
  ExpectNear(corner.origin, {1 + 4 * aspect, -2, 3});
  // y = 6 lies 4 above the camera, which is the top edge. The returned z is the depth along
  // forward, 10 - 3 = 7, not the distance to the point.
  ExpectNear(camera->WorldToScreenPoint({1, 6, 10}), {kWidth / 2, kHeight, 7});
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
  for (bool orthographic : {false, true}) {
    auto camera = MakeCamera({-1, 0.5f, 2});
    // Not of unit length, so the mapping has to normalise it for the depths to come back
    // unchanged.
    camera->forward = {1, 0, 1};
    camera->orthographic = orthographic;
    for (Vector3 screen :
         {Vector3{kWidth / 2, kHeight / 2, 5}, Vector3{10, 1800, 0.5f}, Vector3{1000, 30, 40}}) {
      const Vector3 world = camera->ScreenToWorldPoint(screen);
      const Vector3 back = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, screen.x, 1e-2f) << orthographic;
      EXPECT_NEAR(back.y, screen.y, 1e-2f) << orthographic;
      EXPECT_NEAR(back.z, screen.z, 1e-4f) << orthographic;
      // The world point lies on the ray through the screen point.
      const engine::Ray ray = camera->ScreenPointToRay(screen);
      const Vector3 off = world - ray.origin;
      // The cross product of parallel vectors is zero. Measuring from the ray's own origin makes
      // this hold for the orthographic camera too, whose origins differ by screen point.
      ExpectNear(engine::Cross(off, ray.direction), {});
    }
  }
}

TEST_F(CameraTest, TheMainCameraIsTheOneNamedSoOrElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(*engine_), nullptr);
  auto first = MakeCamera({});
  // Created second, so it can only win by its name and not by creation order.
  auto named = engine_->CreateObject(Camera::kMainCameraName)->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(*engine_), named);
  named->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*engine_), first);
  // The camera's own flag stays on; an inactive owner is enough to rule it out.
  first->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(*engine_), nullptr);
}

TEST_F(CameraTest, TheViewTurnsWithForward) {
  auto camera = MakeCamera({});
  camera->forward = {2, 0, 0};
  ExpectNear(camera->ScreenPointToRay({kWidth / 2, kHeight / 2, 0}).direction, {1, 0, 0});
  // Looking along +x with y up, the screen's right is -z.
  EXPECT_LT(camera->ScreenPointToRay({kWidth, kHeight / 2, 0}).direction.z, 0);
  // Looking straight up, the up vector cannot set the screen's axes; rays
  // still open around forward.
  camera->forward = {0, 1, 0};
  auto corner = camera->ScreenPointToRay({kWidth, kHeight, 0}).direction;
  EXPECT_NEAR(engine::Length(corner), 1, 1e-5f);
  // The corner ray should have y = 1 / sqrt(1 + 0.333 * (1 + 0.316)), about 0.83, so 0.5 leaves
  // room while still catching a collapsed or flipped view.
  EXPECT_GT(corner.y, 0.5f);
}

TEST_F(CameraTest, TheCentreRayHitsWhatIsAhead) {
  auto camera = MakeCamera({0, 0, -10});
  auto target = engine_->CreateObject("target");
  target->AddComponent<engine::BoxCollider>();
  engine::RayHit hit;
  ASSERT_TRUE(
      engine::Raycast(*engine_, camera->ScreenPointToRay({kWidth / 2, kHeight / 2, 0}), hit));
  EXPECT_EQ(&hit.collider->Owner(), target.get());
  // The default box has edges of 1, so its near face is at z = -0.5, which is 9.5 from the camera
  // at -10.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

}  // namespace
