#pragma once
// A screen-space canvas. A root canvas (one with no canvas above it) lays its
// UI rectangle over the whole screen: the rectangle's size is the screen size
// divided by the scale factor and its scale is the scale factor, so world
// units are screen pixels from the bottom-left corner. The scale factor comes
// from an enabled canvas scaler on the same object, else from the canvas.
// Root canvases are drawn in ascending sorting order; within a canvas,
// graphics are drawn in hierarchy order (parents before children, siblings in
// sibling order), so later ones cover earlier ones.

#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Graphic;

class Canvas : public UIBehaviour {
 public:
  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  // The scale factor used without a canvas scaler; throws
  // std::invalid_argument unless positive.
  void SetScaleFactor(float factor);
  // A nested canvas answers its root canvas's factor.
  float ScaleFactor() const;

  bool IsRootCanvas() const;
  // The topmost canvas at or above this one.
  const Canvas& RootCanvas() const;
  Vector2 ScreenSize() const;
  // The root rectangle's size: the screen size divided by the scale factor.
  Vector2 CanvasSize() const { return ScreenSize() / ScaleFactor(); }
  UIRectangle& Rectangle() const { return *rectangle_; }

  // The active and enabled graphics under this canvas, in drawing order.
  std::vector<Ref<Graphic>> GraphicsInDrawOrder() const;
  // The active and enabled root canvases of the scene, in drawing order
  // (ascending sorting order; equal orders in creation order).
  static std::vector<Ref<Canvas>> RootCanvasesInDrawOrder(const Engine& engine);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int sorting_order_ = 0;
  float scale_factor_ = 1;
  Ref<UIRectangle> rectangle_;
};

// The nearest canvas at or above the object; null when none.
Canvas* CanvasAbove(const SceneObject& object);

}  // namespace engine::ui
