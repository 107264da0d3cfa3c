#pragma once
// RaycastWithHit: a 3D raycast that hands Lua the hit record itself.

#include "engine/physics/ray.h"

namespace luabridge {

class RaycastWithHit {
 public:
  // The nearest hit in the current engine's scene, with the query defaults
  // (unlimited distance, the default layer mask, the global trigger rule). A
  // miss gives the empty record: no collider, distance 0.
  static engine::RayHit Raycast(const engine::Ray& ray);
};

}  // namespace luabridge
