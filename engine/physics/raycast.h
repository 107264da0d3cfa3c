#pragma once
// 3D raycasts against the colliders of an engine's scene.

#include <cstdint>
#include <limits>

#include "engine/physics/layers.h"
#include "engine/physics/ray.h"

namespace engine {

class Engine;

// Whether a query meets trigger colliders.
enum class TriggerRule {
  UseGlobal,  // as QueriesHitTriggers() says
  Ignore,
  Collide,
};

// The global rule for queries that use TriggerRule::UseGlobal; true at start.
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// The nearest collider the ray enters within max_distance, among the enabled
// colliders of active scene objects in the scene (detached objects take no
// part) whose layer is in layer_mask. On a hit fills `hit` and returns true;
// on a miss leaves `hit` as it was. A ray with a zero direction, and a
// negative or NaN max_distance, hit nothing. Of colliders at the same
// distance the one created first wins.
bool Raycast(const Engine& engine, const Ray& ray, RayHit& hit,
             float max_distance = kUnlimitedDistance, uint32_t layer_mask = kDefaultRaycastLayers,
             TriggerRule triggers = TriggerRule::UseGlobal);

}  // namespace engine
