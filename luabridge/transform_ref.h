#pragma once
// A scene object's transform as Lua holds it: a reference that shares the
// object's ownership, so the transform keeps its object alive.

#include <memory>

#include "engine/scene_object.h"

namespace luabridge {

inline std::shared_ptr<engine::Transform> TransformOf(engine::SceneObject& object) {
  auto owner = std::static_pointer_cast<engine::SceneObject>(object.shared_from_this());
  return std::shared_ptr<engine::Transform>(owner, &owner->GetTransform());
}

}  // namespace luabridge
