#pragma once
// Counting a scene object tree, for tests of copies and destruction.

#include "engine/scene_object.h"

namespace testsupport {

// The object and all its descendants.
inline int CountTree(const engine::SceneObject& root) {
  int n = 1;
  for (const auto& child : root.Children()) n += CountTree(*child);
  return n;
}

}  // namespace testsupport
