#pragma once
// Raycast filters let a component veto hits on its object and its descendants
// at a screen point (a shaped button, a blocking group, a Lua predicate).
//
// A raycaster calls PassesRaycastFilters for each candidate object; it asks
// every filter on the object and on each of its ancestors, and the object
// counts as not hit as soon as one answers false.
//
// Group filters (a canvas group) answer for a whole group; a group filter that
// ignores parent groups keeps the group filters further up from being asked.
// A component implementing RaycastFilterBoundary (a canvas that sorts on its
// own) ends the walk at its object.

#include "engine/math.h"

namespace engine {

class Camera;
class SceneObject;

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screen_point, Camera* event_camera) = 0;

  virtual bool IsGroupFilter() const { return false; }
  virtual bool IgnoresParentGroups() const { return false; }
};

class RaycastFilterBoundary {
 public:
  virtual ~RaycastFilterBoundary() = default;
  // True: filters above this object are not asked.
  virtual bool EndsFilterWalk() const = 0;
};

// Only filters that take events (EventRouting::IsReceiving) are asked. A
// filter that raises an error is logged and counts as answering false.
bool PassesRaycastFilters(const SceneObject& object, Vector2 screen_point, Camera* event_camera);

}  // namespace engine
