#pragma once
// Where a scroll view's items go: the four layouts and the placement rules
// that lay items out from the content's top-left corner, going right and
// down (item y values are zero or negative; a rectangle's x, y is its
// bottom-left corner).

#include "engine/enum_names.h"
#include "engine/math.h"

namespace ui {

enum class ItemLayoutType {
  Vertical = 0,                // one column, top to bottom
  Horizontal = 1,              // one row, left to right
  HorizontalThenVertical = 2,  // rows wrapping downwards at the reference width
  VerticalThenHorizontal = 3,  // columns wrapping rightwards at the reference height
};

constexpr auto EnumNamesOf(ItemLayoutType) {
  using L = ItemLayoutType;
  return std::to_array<engine::EnumName<L>>(
      {{"Vertical", L::Vertical},
       {"Horizontal", L::Horizontal},
       {"HorizontalThenVertical", L::HorizontalThenVertical},
       {"VerticalThenHorizontal", L::VerticalThenHorizontal}});
}

// Bit 0 of a layout value: set, the view scrolls horizontally only; clear,
// vertically only.
inline constexpr int flagScrollDirection = 1;

// One of the four layouts (a value read from Lua or data may be any number).
inline bool IsItemLayoutType(ItemLayoutType layout) {
  return static_cast<unsigned>(layout) <=
         static_cast<unsigned>(ItemLayoutType::VerticalThenHorizontal);
}

inline bool ScrollsHorizontally(ItemLayoutType layout) {
  return (static_cast<int>(layout) & flagScrollDirection) != 0;
}

// The rectangle with left-top point p and size s.
engine::Rect CreateWithLeftTopPositionAndSize(engine::Vector2 p, engine::Vector2 s);
// (x, y + height).
engine::Vector2 GetLeftTopPosition(const engine::Rect& rect);

// The placement point after an item of size s placed at p. A row (column)
// ends as soon as the next free position reaches the reference width
// (height), and the line feed is the size of the item that ended it.
engine::Vector2 MovePosition(ItemLayoutType layout, engine::Vector2 p, engine::Vector2 s,
                             engine::Vector2 reference_size);

// The content's size delta once items up to one of size `last` are placed and
// p is the placement point after it.
engine::Vector2 ContentSize(ItemLayoutType layout, engine::Vector2 p, engine::Vector2 last,
                            engine::Vector2 reference_size);

}  // namespace ui
