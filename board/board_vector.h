#pragma once

#include <array>
#include <cstdint>

#include "board/wrapping.h"

namespace board {

// A step between cells. Immutable once made.
class BoardVector {
 public:
  constexpr BoardVector(int32_t x, int32_t y) noexcept : x_(x), y_(y) {}

  constexpr int32_t X() const noexcept { return x_; }
  constexpr int32_t Y() const noexcept { return y_; }

  // Along a column (next row) first, then along a row (next column). Searches that walk a
  // table take the entries in this order and the first success wins.
  static const std::array<BoardVector, 2>& Direction2Ways() noexcept;
  // Down, up, right, left.
  static const std::array<BoardVector, 4>& Direction4Ways() noexcept;

  friend constexpr BoardVector operator*(BoardVector v, int32_t scale) noexcept {
    return {WrappingMul(v.x_, scale), WrappingMul(v.y_, scale)};
  }
  friend constexpr bool operator==(BoardVector, BoardVector) noexcept = default;

 private:
  int32_t x_;
  int32_t y_;
};

inline const std::array<BoardVector, 2>& BoardVector::Direction2Ways() noexcept {
  static constexpr std::array<BoardVector, 2> kTable{BoardVector(0, 1), BoardVector(1, 0)};
  return kTable;
}

inline const std::array<BoardVector, 4>& BoardVector::Direction4Ways() noexcept {
  static constexpr std::array<BoardVector, 4> kTable{BoardVector(0, 1), BoardVector(0, -1),
                                                     BoardVector(1, 0), BoardVector(-1, 0)};
  return kTable;
}

}  // namespace board
