/*
 * Converts between screen pixels and world space for a perspective or orthographic camera. Each
 * conversion first calls ViewFrame, which rebuilds the axes, half sizes and position from the
 * current fields, owner and screen size, so nothing is cached between calls. Screen positions are
 * mapped to -1..1 across the view and scaled by the half sizes.
 */
#include "engine/physics/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/world_position.h"
#include "engine/scene_object.h"

namespace engine {
namespace {

// The negated test also rejects NaN. The setters assign only after it returns, so a refused value
// leaves the field unchanged.
float AboveZero(float value, const char* what) {
  if (!(std::isfinite(value) && value > 0))
    throw std::invalid_argument(std::string("a camera's ") + what +
                                " must be a finite number above 0");
  return value;
}

}  // namespace

void Camera::SetFieldOfView(float degrees) {
  fieldOfView = AboveZero(degrees, "fieldOfView");
}

void Camera::SetOrthographicSize(float half_height) {
  orthographicSize = AboveZero(half_height, "orthographicSize");
}

// The camera's position and unit axes, and the view's half sizes: at one unit
// in front for a perspective camera, in units for an orthographic one.
struct Camera::View {
  Vector3 position, forward, right, up;
  float half_width, half_height;
  float width, height;  // the screen in pixels
};

Camera::View Camera::ViewFrame() const {
  const Engine& engine = Owner().OwningEngine();
  View v;
  // At least 1, because the conversions divide by the width and height.
  v.width = static_cast<float>(std::max(engine.ScreenWidth(), 1));
  v.height = static_cast<float>(std::max(engine.ScreenHeight(), 1));
  v.forward = Normalized(forward);
  // The operand order gives +x for up +y and forward +z; swapping it would mirror the view.
  v.right = Normalized(Cross(up, v.forward));
  if (v.right == Vector3{}) {  // up along forward: any square direction will do
    // The helper axis must not be parallel to forward, or the cross product would vanish again; y
    // is used until forward comes close to it.
    const Vector3 other =
        std::fabs(v.forward.y) < 0.9f ? Vector3{0.f, 1.f, 0.f} : Vector3{1.f, 0.f, 0.f};
    v.right = Normalized(Cross(other, v.forward));
  }
  // Recomputed from the other two, since the up field need not be perpendicular to forward.
  v.up = Cross(v.forward, v.right);
  // The field of view is vertical: 90 degrees gives tan(45) = 1, and a 1920x1080 screen then a
  // half width of about 1.78.
  v.half_height = orthographic ? orthographicSize
                               : std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.f);
  v.half_width = v.half_height * Aspect();
  v.position = WorldPositionOf(Owner());
  return v;
}

float Camera::Aspect() const {
  const Engine& engine = Owner().OwningEngine();
  return engine.ScreenHeight() > 0
             ? static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight())
             : 1.f;
}

Ray Camera::ScreenPointToRay(Vector3 screen_point) const {
  const View v = ViewFrame();
  // -1..1 across the screen in both directions.
  const float x = 2.f * screen_point.x / v.width - 1.f;
  const float y = 2.f * screen_point.y / v.height - 1.f;
  const Vector3 across = v.right * (x * v.half_width) + v.up * (y * v.half_height);
  // Orthographic rays are parallel and start at different points; perspective rays share the
  // camera's position.
  if (orthographic) return Ray{v.position + across, v.forward};
  return Ray{v.position, Normalized(v.forward + across)};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen_point) const {
  const View v = ViewFrame();
  const float x = 2.f * screen_point.x / v.width - 1.f;
  const float y = 2.f * screen_point.y / v.height - 1.f;
  // A perspective view widens with depth: at 90 degrees and z = 10, the top edge lies 10 units
  // above the centre.
  const float spread = orthographic ? 1.f : screen_point.z;
  return v.position + v.forward * screen_point.z +
         (v.right * (x * v.half_width) + v.up * (y * v.half_height)) * spread;
}

// Inverse of ScreenToWorldPoint. The returned z is the depth along forward, negative behind the
// camera, where a perspective view also mirrors x and y.
Vector3 Camera::WorldToScreenPoint(Vector3 world_point) const {
  const View v = ViewFrame();
  const Vector3 d = world_point - v.position;
  const float z = Dot(d, v.forward);
  const float spread = orthographic ? 1.f : z;
  const float x = Dot(d, v.right) / (v.half_width * spread);
  const float y = Dot(d, v.up) / (v.half_height * spread);
  return {(x + 1.f) * 0.5f * v.width, (y + 1.f) * 0.5f * v.height, z};
}

// An active camera with the main name wins; otherwise the first active one found is returned, or
// null if there is none.
Ref<Camera> Camera::Main(const Engine& engine) {
  Ref<Camera> first;
  for (auto& camera : engine.FindAllComponents<Camera>()) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->Owner().Name() == kMainCameraName) return camera;
    if (!first) first = camera;
  }
  return first;
}

}  // namespace engine
