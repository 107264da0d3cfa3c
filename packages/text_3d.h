#pragma once
// The text renderer's world-space text: the same text settings, placed in the
// world instead of on a canvas, so it never answers UI pointer hits. The
// headless engine renders neither kind.

#include "packages/text_base.h"

namespace packages {

class Text3D : public TextBase {
  M3_SCENE_SETTINGS(Text3D)

 public:
  template <class V>
  static void Settings(V& v) {
    TextBase::Settings(v);
  }

  bool IsRaycastHit(engine::Vector2, engine::Camera*) const override { return false; }
};

}  // namespace packages
