#pragma once
// Offsets from the four edges of a rectangle, in whole units: the padding of
// a layout, the border of a sliced image. y grows upwards, so `top` is the
// edge at a rectangle's YMax and `bottom` the one at its y.

#include "engine/math.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  friend bool operator==(const RectOffset&, const RectOffset&) = default;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  // The rectangle grown by the offsets on every side.
  Rect Add(const Rect& r) const {
    return {r.x - left, r.y - bottom, r.width + Horizontal(), r.height + Vertical()};
  }
  // The rectangle shrunk by the offsets on every side.
  Rect Remove(const Rect& r) const {
    return {r.x + left, r.y + bottom, r.width - Horizontal(), r.height - Vertical()};
  }
};

}  // namespace engine
