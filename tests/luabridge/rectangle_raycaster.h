#pragma once
// A raycaster for screen-space UI without graphics: it hits every active
// object below its own one that has a UI rectangle containing the point and
// passes the raycast filters. Objects later in hierarchy order (drawn later)
// lie on top.

#include <memory>
#include <vector>

#include "engine/events/raycast_filter.h"
#include "engine/events/raycaster.h"
#include "engine/physics/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_rectangle.h"

namespace luabridge_test {

class RectangleRaycaster : public engine::Raycaster {
 public:
  // Handed to the raycast filters as the event camera; none by default.
  std::shared_ptr<engine::Camera> camera;

  engine::Camera* EventCamera() const override { return camera.get(); }

  void Raycast(engine::PointerEventData& data,
               std::vector<engine::RaycastResult>& results) override {
    int order = 0;
    auto children = Owner().Children();  // a Lua filter may change the hierarchy
    for (auto& child : children) Visit(child, data.position, order, results);
  }

 private:
  void Visit(const std::shared_ptr<engine::SceneObject>& object, engine::Vector2 point, int& order,
             std::vector<engine::RaycastResult>& results) const {
    if (!object->ActiveSelf()) return;
    const int depth = order++;
    auto rectangle = object->GetComponent<engine::ui::UIRectangle>();
    if (rectangle && rectangle->ContainsScreenPoint(point) &&
        engine::PassesRaycastFilters(*object, point, EventCamera())) {
      engine::RaycastResult hit;
      hit.object = object;
      hit.depth = depth;
      hit.index = static_cast<int>(results.size());
      hit.screenPosition = point;
      results.push_back(hit);
    }
    auto children = object->Children();
    for (auto& child : children) Visit(child, point, order, results);
  }
};

}  // namespace luabridge_test
