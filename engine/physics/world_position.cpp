/*
 * Asks the object's transform on each call; nothing is cached here.
 */
#include "engine/physics/world_position.h"

#include "engine/scene_object.h"

namespace engine {

Vector3 WorldPositionOf(const SceneObject& object) {
  return object.GetTransform().Position();
}

}  // namespace engine
