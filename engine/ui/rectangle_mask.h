#pragma once
// A rectangle mask: the maskable graphics below its object are drawn, and
// hit, only inside its UI rectangle, shrunk by its padding. Nested rectangle
// masks intersect. The usual mask of a scroll view's viewport.

#include "engine/math.h"
#include "engine/ui/mask_base.h"

namespace engine::ui {

struct RectangleMaskSettings {
  // Insets from the rectangle's left, bottom, right and top edges (x, y, z,
  // w); negative values widen the region.
  Vector4 padding;
};

class RectangleMask : public MaskBase {
 public:
  M3_SCENE_SETTINGS(RectangleMask)

 public:
  // The settings record's fields.
  template <class V>
  static void Settings(V& v) {
    v("padding", &RectangleMask::Padding, &RectangleMask::SetPadding);
  }

  const RectangleMaskSettings& GetSettings() const { return settings_; }
  void SetSettings(const RectangleMaskSettings& settings) { settings_ = settings; }
  Vector4 Padding() const { return settings_.padding; }
  void SetPadding(Vector4 padding) { settings_.padding = padding; }

  // The clipping region in the rectangle's local space; empty (zero width or
  // height) when the padding is wider than the rectangle.
  Rect ClipRect() const;

  // Inside the clipping region, edges included.
  bool LetsThrough(Vector2 screen_point) const override;

 private:
  RectangleMaskSettings settings_;
};

}  // namespace engine::ui
