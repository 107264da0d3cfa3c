/*
 * Walks from the candidate object up through its parents and stops at the first veto, at a
 * boundary or at the root.
 */
#include "engine/events/raycast_filter.h"

#include "engine/engine.h"
#include "engine/events/event_routing.h"

namespace engine {

bool PassesRaycastFilters(const SceneObject& object, Vector2 screen_point, Camera* event_camera) {
  bool ignore_parent_groups = false;
  for (const SceneObject* level = &object; level; level = level->Parent()) {
    bool ends_walk = false;
    auto components = level->Components();  // a filter may add or remove components
    for (auto& c : components) {
      if (!EventRouting::IsReceiving(*c)) continue;
      if (auto* boundary = dynamic_cast<RaycastFilterBoundary*>(c.get());
          boundary && boundary->EndsFilterWalk())
        ends_walk = true;
      auto* filter = dynamic_cast<RaycastFilter*>(c.get());
      if (!filter) continue;
      if (filter->IsGroupFilter()) {
        if (ignore_parent_groups) continue;
        // Set before this filter is asked, so it still answers itself; only later group filters
        // are skipped.
        if (filter->IgnoresParentGroups()) ignore_parent_groups = true;
      }
      // Stays false if the guarded call fails, which makes the error a veto.
      bool valid = false;
      Engine::GuardMoment(*c, "IsRaycastLocationValid", [&] {
        valid = filter->IsRaycastLocationValid(screen_point, event_camera);
      });
      if (!valid) return false;
    }
    // Checked after the loop, so the boundary object's own filters are still asked.
    if (ends_walk) break;
  }
  return true;
}

}  // namespace engine
