/*
 * Pure placement arithmetic with no state of its own. A caller turns a placement point and a size
 * into a rectangle, asks MovePosition for the next point, and passes the point reached to
 * ContentSize.
 */
#include "ui/item_layout.h"

#include <cmath>

namespace ui {

using engine::Rect;
using engine::Vector2;

Rect CreateWithLeftTopPositionAndSize(Vector2 p, Vector2 s) {
  return {p.x, p.y - s.y, s.x, s.y};
}

Vector2 GetLeftTopPosition(const Rect& rect) {
  return {rect.x, rect.y + rect.height};
}

Vector2 MovePosition(ItemLayoutType layout, Vector2 p, Vector2 s, Vector2 reference_size) {
  switch (layout) {
    case ItemLayoutType::Vertical:
      p.y -= s.y;
      break;
    case ItemLayoutType::Horizontal:
      p.x += s.x;
      break;
    case ItemLayoutType::HorizontalThenVertical:
      p.x += s.x;
      // At reference width 300, items of 100 by 50 move p.x to 100, 200, then 300, which wraps to
      // (0, -50).
      if (p.x >= reference_size.x) {
        p.x = 0;
        p.y -= s.y;
      }
      break;
    case ItemLayoutType::VerticalThenHorizontal:
      p.y -= s.y;
      if (p.y <= -reference_size.y) {
        p.y = 0;
        p.x += s.x;
      }
      break;
  }
  return p;
}

Vector2 ContentSize(ItemLayoutType layout, Vector2 p, Vector2 last, Vector2 reference_size) {
  switch (layout) {
    case ItemLayoutType::Vertical:
    case ItemLayoutType::Horizontal:
      return {std::abs(p.x), std::abs(p.y)};
    // After three items of 100 by 50 at width 300, p.x is 0 and the height is 50; a fourth gives
    // 50 + 50 = 100.
    case ItemLayoutType::HorizontalThenVertical:
      // A row still open adds its height.
      return {reference_size.x, std::abs(p.y) + (p.x != 0 ? last.y : 0)};
    case ItemLayoutType::VerticalThenHorizontal:
      // One more column width, also when the last column has just closed.
      return {std::abs(p.x) + last.x, reference_size.y};
  }
  return {};
}

}  // namespace ui
