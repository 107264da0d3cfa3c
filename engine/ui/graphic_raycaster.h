#pragma once
// Finds the graphics of a screen-space canvas under a pointer. Put it on a
// root canvas's object: it answers for every graphic the canvas draws (nested
// canvases included), the top-most first. A graphic counts when
// Graphic::IsRaycastHit holds. Each hit carries its draw index as depth and
// the root canvas's sorting order; hits of canvases drawn later (a higher
// sorting order, or the same order and made later) come before those of
// canvases drawn under them.

#include <vector>

#include "engine/events/raycaster.h"
#include "engine/settings_fields.h"

namespace engine::ui {

class Canvas;

class GraphicRaycaster : public Raycaster {
 public:
  M3_SCENE_SETTINGS(GraphicRaycaster)

 public:
  // None of its own: a copy raycasts its own object's canvas.
  template <class V>
  static void Settings(V&) {}

  void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) override;

  // The root canvas's sorting order and creation order, so hits sort as the
  // canvases are drawn (Canvas::DrawsBefore); INT_MIN without a canvas.
  int SortOrderPriority() const override;
  int RenderOrderPriority() const override;

  // The canvas on the same object; null when there is none.
  Canvas* TargetCanvas() const;
};

}  // namespace engine::ui
