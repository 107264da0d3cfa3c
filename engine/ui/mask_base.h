#pragma once
// What the UI toolkit's two masks share. A mask clips the maskable graphics
// below its object (not those on its own object) to a region of the screen,
// for drawing and for pointer hits alike; the masks above a graphic
// intersect. A graphic that is not maskable ignores every mask. A mask that
// is not masking (inactive, disabled, or a stencil mask without a graphic)
// clips nothing.

#include "engine/math.h"
#include "engine/settings_fields.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

class MaskBase : public UIBehaviour {
 public:
  UIRectangle& Rectangle() const { return *rectangle_; }

  virtual bool IsMasking() const { return IsActiveAndEnabled(); }
  // Whether a pointer at the screen point may reach the graphics the mask clips.
  virtual bool LetsThrough(Vector2 screen_point) const = 0;

 protected:
  void OnCreate() override { rectangle_ = UIRectangle::Of(Owner()); }

 private:
  Ref<UIRectangle> rectangle_;
};

}  // namespace engine::ui
