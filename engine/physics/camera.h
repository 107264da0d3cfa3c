#pragma once
// A perspective camera on a scene object: turns screen points into rays.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/ray.h"

namespace engine {

class Camera : public Component {
 public:
  Vector3 forward{0.f, 0.f, 1.f};  // viewing direction
  Vector3 up{0.f, 1.f, 0.f};       // the screen's up, need not be square to forward
  float fieldOfView = 60.f;        // vertical, in degrees

  // Screen width over height, from the engine's screen.
  float Aspect() const;

  // The ray from the camera's position through a screen point in pixels
  // (origin at the bottom left; z is ignored). The screen's centre gives
  // `forward`.
  Ray ScreenPointToRay(Vector3 screen_point) const;
};

}  // namespace engine
