#pragma once

#include <cstdint>
#include <ostream>

#include "board/board_definition.h"
#include "board/board_vector.h"
#include "board/wrapping.h"

namespace board {

// The address of a cell: column X, row Y. Never changes once made; arithmetic does not clamp
// to the board, so a result may lie off it (Valid tells).
class BoardPosition {
 public:
  constexpr BoardPosition(int32_t x, int32_t y) noexcept : x_(x), y_(y) {}

  constexpr int32_t X() const noexcept { return x_; }
  constexpr int32_t Y() const noexcept { return y_; }

  static constexpr BoardPosition Begin() noexcept { return {0, 0}; }

  // Measured against the board size in force at the moment of the test.
  bool Valid() const noexcept {
    return x_ >= 0 && x_ < BoardDefinition::HorizontalTiles() && y_ >= 0 &&
           y_ < BoardDefinition::VerticalTiles();
  }

  // Next cell in scan order. Only X is compared, and only for equality: a position already
  // at or beyond the last column keeps counting X upwards, and the successor of the last cell
  // is (0, VerticalTiles), which is not Valid.
  BoardPosition& operator++() noexcept {
    const int32_t next_x = WrappingAdd(x_, 1);
    if (next_x == BoardDefinition::HorizontalTiles()) {
      x_ = 0;
      y_ = WrappingAdd(y_, 1);
    } else {
      x_ = next_x;
    }
    return *this;
  }
  BoardPosition operator++(int) noexcept {
    BoardPosition before = *this;
    ++*this;
    return before;
  }

  friend constexpr BoardPosition operator+(BoardPosition p, BoardVector v) noexcept {
    return {WrappingAdd(p.x_, v.X()), WrappingAdd(p.y_, v.Y())};
  }
  friend constexpr BoardPosition operator-(BoardPosition p, BoardVector v) noexcept {
    return {WrappingSub(p.x_, v.X()), WrappingSub(p.y_, v.Y())};
  }
  friend constexpr bool operator==(BoardPosition, BoardPosition) noexcept = default;

  friend std::ostream& operator<<(std::ostream& out, BoardPosition p) {
    return out << '(' << p.x_ << ", " << p.y_ << ')';
  }

 private:
  int32_t x_;
  int32_t y_;
};

}  // namespace board
