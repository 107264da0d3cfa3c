#pragma once
// A ray and the record of where a physics query met a collider.

#include <memory>

#include "engine/math.h"

namespace engine {

class Collider;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // need not be of unit length; queries normalise it
  friend bool operator==(const Ray&, const Ray&) = default;
};

// All zero with no collider when nothing was hit.
struct RayHit {
  Vector3 point;
  Vector3 normal;      // unit length, facing the ray
  float distance = 0;  // from the ray's origin along its normalised direction
  std::shared_ptr<Collider> collider;
};

}  // namespace engine
