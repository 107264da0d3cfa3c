#pragma once
// A stencil mask: the maskable graphics below its object are drawn only where
// the graphic on its object covers, by its mesh and, for an image, its
// sprite's alpha (any alpha above 0 counts; the graphic's colour does not).
// Nested masks intersect, with rectangle masks too. showMaskGraphic off keeps
// the mask's own graphic from being drawn while it still masks (and still
// takes pointer hits as any graphic).
//
// Pointer hits on the graphics it clips are kept to the same shape: inside
// the mask's UI rectangle, where its graphic's mesh covers and, for an image,
// its sprite's pixel is not fully transparent. A mask whose object has no
// active and enabled graphic clips nothing.

#include "engine/ui/mask_base.h"

namespace engine::ui {

class Graphic;

struct MaskSettings {
  bool show_mask_graphic = true;
};

class Mask : public MaskBase {
 public:
  M3_SCENE_SETTINGS(Mask)

 public:
  // The settings record's fields.
  template <class V>
  static void Settings(V& v) {
    v("showMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic);
  }

  const MaskSettings& GetSettings() const { return settings_; }
  void SetSettings(const MaskSettings& settings) { settings_ = settings; }
  bool ShowMaskGraphic() const { return settings_.show_mask_graphic; }
  void SetShowMaskGraphic(bool on) { settings_.show_mask_graphic = on; }

  // The first graphic on the mask's object when it is active and enabled; null otherwise.
  Graphic* MaskGraphic() const;

  bool IsMasking() const override;
  // Inside the mask's rectangle (edges included) and its graphic's shape.
  bool LetsThrough(Vector2 screen_point) const override;

 private:
  MaskSettings settings_;
};

}  // namespace engine::ui
