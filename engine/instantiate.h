#pragma once
// Copies of scene objects: Instantiate(original, parent) makes a new object
// tree like the original's — names, active flags, local rotation, scale and
// position, UI rectangles with their layout, and every component that can
// copy itself — under `parent` (null: at the scene root), as its last child.
//
// A component kind takes part by also deriving from CopyableComponent; other
// components are left out of the copy. The copy's components are added in the
// original's order, so their creation moments run as for any added component.
// The copy is built inactive and then given the original's active flag: its
// behaviours are enabled (when it is active in the hierarchy) with the whole
// tree and every setting in place.

#include "engine/scene_object.h"

namespace engine {

class CopyableComponent {
 public:
  // Adds a component of the same kind and settings to `target`.
  virtual void CopyOnto(SceneObject& target) const = 0;

 protected:
  ~CopyableComponent() = default;
};

// Throws std::invalid_argument when the original or the parent has been destroyed.
Ref<SceneObject> Instantiate(const SceneObject& original, const Ref<SceneObject>& parent);

}  // namespace engine
