#pragma once
// Distances in from the four edges of a rectangle: a layout group's padding.

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  RectOffset() = default;
  RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  friend bool operator==(const RectOffset&, const RectOffset&) = default;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

}  // namespace engine
