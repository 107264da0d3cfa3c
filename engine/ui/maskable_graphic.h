#pragma once
// The base of the graphics a mask may clip (images and texts). The UI toolkit
// has no mask component yet, so nothing clips them: the flag is kept, copied
// with the graphic and read back, and takes effect once masks exist.

#include "engine/ui/graphic.h"

namespace engine::ui {

class MaskableGraphic : public Graphic {
 public:
  bool Maskable() const { return maskable_; }
  void SetMaskable(bool on) { maskable_ = on; }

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
