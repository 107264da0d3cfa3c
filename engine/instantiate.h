#pragma once
// Copies of scene objects: Instantiate(original, parent) makes a new object
// tree like the original's — names, active flags, local rotation, scale and
// position, and every component that can copy itself — under `parent` (null:
// at the scene root), as its last child.
//
// A component kind takes part by overriding Component::CopyOnto; other
// components are left out of the copy, and so is a component whose kind
// derives from a copying kind without copying itself (it would come out as
// its base kind; an error line names it). The copy's components are added in
// the original's order, so their creation moments run as for any added
// component, and a copied behaviour is enabled as its original is. The copy
// is built inactive and then given the original's active flag: its behaviours
// are enabled (when it is active in the hierarchy) with the whole tree and
// every setting in place.

#include "engine/scene_object.h"

namespace engine {

// Throws std::invalid_argument when the original or the parent has been
// destroyed; what a component's copy throws (a setting refused) propagates,
// with nothing of the copy left in the scene.
Ref<SceneObject> Instantiate(const SceneObject& original, const Ref<SceneObject>& parent);

}  // namespace engine
