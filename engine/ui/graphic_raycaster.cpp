/*
 * Answers a pointer query by testing the canvas's draw list from its end and appending a result
 * per graphic hit. Results already in the vector stay, and a missing, inactive or disabled canvas
 * adds nothing. The two priorities read the root canvas, so a nested canvas ranks with the root it
 * is drawn under.
 */
#include "engine/ui/graphic_raycaster.h"

#include <climits>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

Canvas* GraphicRaycaster::TargetCanvas() const {
  return Owner().GetComponent<Canvas>().get();
}

int GraphicRaycaster::SortOrderPriority() const {
  Canvas* canvas = TargetCanvas();
  return canvas ? canvas->RootCanvas().SortingOrder() : INT_MIN;
}

int GraphicRaycaster::RenderOrderPriority() const {
  Canvas* canvas = TargetCanvas();
  return canvas ? canvas->RootCanvas().CreationOrder() : INT_MIN;
}

void GraphicRaycaster::Raycast(PointerEventData& data, std::vector<RaycastResult>& results) {
  Canvas* canvas = TargetCanvas();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  const auto& graphics = canvas->GraphicsInDrawOrder();
  const Vector2 point = data.position;
  Camera* camera = EventCamera();
  const int sorting_order = canvas->RootCanvas().SortingOrder();
  const auto self = std::static_pointer_cast<Raycaster>(shared_from_this());
  // Counts hits, not graphics: if 0 and 2 of three graphics are hit, the results carry index 0
  // with depth 2, then index 1 with depth 0.
  int hits = 0;
  // Backwards, so the answer starts with the top-most graphic.
  for (size_t i = graphics.size(); i-- > 0;) {
    const Graphic& graphic = *graphics[i];
    if (!graphic.IsRaycastHit(point, camera)) continue;
    RaycastResult hit;
    hit.object = graphic.OwnerRef();
    hit.module = self;
    hit.distance = 0;  // screen space: every graphic lies on the screen
    hit.index = hits++;
    hit.depth = static_cast<int>(i);
    hit.sortingOrder = sorting_order;
    hit.worldPosition = ToVector3(point);
    hit.worldNormal = {0, 0, -1};  // facing the viewer, who looks along +z
    hit.screenPosition = point;
    results.push_back(std::move(hit));
  }
}

}  // namespace engine::ui
