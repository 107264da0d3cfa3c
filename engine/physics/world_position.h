#pragma once
// Where a scene object sits in the world, as the physics queries and the
// camera see it. The one place that maps an object's placement to world space.

#include "engine/math.h"

namespace engine {

class SceneObject;

// The world position of the object's transform. Shapes keep their world-axis
// orientation and size: a collider ignores its object's rotation and scale.
Vector3 WorldPositionOf(const SceneObject& object);

}  // namespace engine
