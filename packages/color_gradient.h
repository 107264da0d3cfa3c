/*
 * Holds one colour per corner of a text and compares by value. Unless given, each corner is a
 * colour with all components at 1.
 */
#pragma once
// Four corner colours of a text's vertices, applied when a text's vertex
// gradient is on.

#include "engine/math.h"

namespace packages {

struct ColorGradient {
  template <class V>
  static void Settings(V& v) {
    // These names identify the fields to whatever visitor is passed in, so keep them in step with
    // the members.
    v("topLeft", &ColorGradient::topLeft);
    v("topRight", &ColorGradient::topRight);
    v("bottomLeft", &ColorGradient::bottomLeft);
    v("bottomRight", &ColorGradient::bottomRight);
  }

  engine::Color topLeft{1, 1, 1, 1};
  engine::Color topRight{1, 1, 1, 1};
  engine::Color bottomLeft{1, 1, 1, 1};
  engine::Color bottomRight{1, 1, 1, 1};

  ColorGradient() = default;
  // Explicit, so a single colour never turns into a gradient unnoticed.
  explicit ColorGradient(engine::Color all)
      : topLeft(all), topRight(all), bottomLeft(all), bottomRight(all) {}
  // Corners go row by row, not clockwise: the third argument is the bottom left.
  ColorGradient(engine::Color top_left, engine::Color top_right, engine::Color bottom_left,
                engine::Color bottom_right)
      : topLeft(top_left),
        topRight(top_right),
        bottomLeft(bottom_left),
        bottomRight(bottom_right) {}
  friend bool operator==(const ColorGradient&, const ColorGradient&) = default;
};

}  // namespace packages
