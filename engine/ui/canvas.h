#pragma once
// A screen-space canvas. A root canvas (one with no canvas above it) lays its
// UI rectangle over the whole screen: the rectangle's size is the screen size
// divided by the scale factor and its scale is the scale factor, so world
// units are screen pixels from the bottom-left corner. The scale factor comes
// from an enabled canvas scaler on the same object, else from the canvas.
// Root canvases are drawn in ascending sorting order, equal orders in the
// order the canvases were made; within a canvas, graphics are drawn in
// hierarchy order (parents before children, siblings in sibling order), so
// later ones cover earlier ones.

#include <cstdint>
#include <vector>

#include "engine/hierarchy_version.h"
#include "engine/math.h"
#include "engine/settings_fields.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class CanvasScaler;
class Graphic;

// How a canvas would be placed: over the screen, in front of a camera, or in
// the 3D world. The headless engine draws and raycasts every canvas over the
// screen; the other modes are kept for the scripts that set and read them.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

constexpr auto EnumNamesOf(RenderMode) {
  return std::to_array<EnumName<RenderMode>>(
      {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
       {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
       {"WorldSpace", RenderMode::WorldSpace}});
}

class Canvas : public UIBehaviour {
 public:
  M3_SCENE_SETTINGS(Canvas)

 public:
  // A copy is drawn after the canvases made before it, as any new canvas.
  template <class V>
  static void Settings(V& v) {
    v("renderMode", &Canvas::render_mode_);
    v("sortingOrder", &Canvas::sorting_order_);
    v("scaleFactor", &Canvas::OwnScaleFactor, &Canvas::SetScaleFactor);
  }

  RenderMode GetRenderMode() const { return render_mode_; }
  void SetRenderMode(RenderMode mode) { render_mode_ = mode; }
  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  // The scale factor used without a canvas scaler; throws
  // std::invalid_argument unless positive.
  void SetScaleFactor(float factor);
  // A nested canvas answers its root canvas's factor.
  float ScaleFactor() const;
  // The factor set on this canvas, whether it is a root or not.
  float OwnScaleFactor() const { return scale_factor_; }

  bool IsRootCanvas() const;
  // A root canvas in screen space places its object on the screen.
  bool DrivesPlacement() const override;
  // The topmost canvas at or above this one.
  const Canvas& RootCanvas() const;
  Vector2 ScreenSize() const;
  // The root rectangle's size: the screen size divided by the scale factor.
  Vector2 CanvasSize() const { return ScreenSize() / ScaleFactor(); }
  UIRectangle& Rectangle() const { return *rectangle_; }

  // Counts up as canvases are made; among root canvases of one sorting order
  // a higher one is drawn later.
  int CreationOrder() const { return creation_order_; }
  // Whether root canvas a is drawn before (under) root canvas b.
  static bool DrawsBefore(const Canvas& a, const Canvas& b);

  // The active and enabled graphics under this canvas, in drawing order. Kept
  // between calls and rebuilt after the hierarchy changed (HierarchyVersion),
  // so the list stays valid until then.
  const std::vector<Ref<Graphic>>& GraphicsInDrawOrder() const;
  // The active and enabled root canvases of the scene, in drawing order.
  static std::vector<Ref<Canvas>> RootCanvasesInDrawOrder(const Engine& engine);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
  int sorting_order_ = 0;
  int creation_order_ = 0;
  float scale_factor_ = 1;
  Ref<UIRectangle> rectangle_;
  // Layout asks for these at every level of every computation, so they are kept.
  CachedComponent<const Canvas> root_;
  CachedComponent<CanvasScaler> scaler_;
  mutable std::vector<Ref<Graphic>> draw_order_;
  mutable uint64_t draw_order_version_ = 0;  // 0: never built
};

// The nearest canvas at or above the object; null when none.
Canvas* CanvasAbove(const SceneObject& object);

}  // namespace engine::ui
