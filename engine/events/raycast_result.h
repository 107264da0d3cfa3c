#pragma once
// One hit of a raycast into the UI: what was hit, by which raycaster, and the
// values the event system sorts hits by.

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Raycaster;
class SceneObject;

struct RaycastResult {
  Ref<SceneObject> object;  // the object hit
  Ref<Raycaster> module;    // the raycaster that reported the hit
  float distance = 0;       // from the eye; nearer hits come first among equals
  int index = 0;            // order of the hit within its raycaster's answer
  int depth = 0;            // draw depth; deeper (drawn later, on top) comes first
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;

  // A raycaster and an object that is not destroyed.
  bool IsValid() const;
  void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine
