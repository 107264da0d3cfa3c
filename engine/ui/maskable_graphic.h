#pragma once
// The base of the graphics a mask may clip (images and texts): the rectangle
// masks and stencil masks above one clip it while maskable is on (the
// default); with it off the graphic is drawn and hit as if there were none.

#include "engine/ui/graphic.h"

namespace engine::ui {

class MaskableGraphic : public Graphic {
 public:
  bool Maskable() const { return maskable_; }
  void SetMaskable(bool on) { maskable_ = on; }
  bool IsClippedByMasks() const override { return maskable_; }

 protected:
  // The graphic's settings and the maskable flag.
  template <class V>
  static void Settings(V& v) {
    Graphic::Settings(v);
    v("maskable", &MaskableGraphic::maskable_);
  }

 private:
  bool maskable_ = true;
};

}  // namespace engine::ui
