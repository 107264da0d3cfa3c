#include "engine/physics/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/world_position.h"

namespace engine {

float Camera::Aspect() const {
  const Engine& engine = Owner().OwningEngine();
  return engine.ScreenHeight() > 0
             ? static_cast<float>(engine.ScreenWidth()) / static_cast<float>(engine.ScreenHeight())
             : 1.f;
}

Ray Camera::ScreenPointToRay(Vector3 screen_point) const {
  const Engine& engine = Owner().OwningEngine();
  const float width = static_cast<float>(std::max(engine.ScreenWidth(), 1));
  const float height = static_cast<float>(std::max(engine.ScreenHeight(), 1));
  // -1..1 across the screen in both directions.
  const float x = 2.f * screen_point.x / width - 1.f;
  const float y = 2.f * screen_point.y / height - 1.f;
  const Vector3 f = Normalized(forward);
  Vector3 right = Normalized(Cross(up, f));
  if (right == Vector3{}) {  // up along forward: any square direction will do
    const Vector3 other = std::fabs(f.y) < 0.9f ? Vector3{0.f, 1.f, 0.f} : Vector3{1.f, 0.f, 0.f};
    right = Normalized(Cross(other, f));
  }
  const Vector3 true_up = Cross(f, right);
  const float half_height = std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.f);
  const float half_width = half_height * Aspect();
  return Ray{WorldPositionOf(Owner()),
             Normalized(f + right * (x * half_width) + true_up * (y * half_height))};
}

}  // namespace engine
