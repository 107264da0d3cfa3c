#pragma once
// Where a scene object sits in the world, as the physics queries and the
// camera see it. The one place that maps an object's placement to world space.

#include "engine/math.h"

namespace engine {

class SceneObject;

// Today the object's local position: objects carry no rotation or scale, and
// queries treat every object as placed at the scene root.
Vector3 WorldPositionOf(const SceneObject& object);

}  // namespace engine
