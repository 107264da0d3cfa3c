#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "board/board_definition.h"
#include "board/board_position.h"

namespace board {

// A dense grid with one value per cell, sized from the board size in force at construction
// and never resized. Reads off the board give the default of T; writes outside the grid fail.
// With BoardPositionSet it is the storage of the search in its step-by-step form
// (CSElementPatternHelper::MatchPatternInfo); the product's search keeps flat arrays and bit
// sets in the same scan order instead, for speed.
template <typename T>
class Matrix {
 public:
  // Fails with std::length_error when a board dimension is negative.
  Matrix() : width_(BoardDefinition::HorizontalTiles()), height_(BoardDefinition::VerticalTiles()) {
    if (width_ < 0 || height_ < 0) {
      throw std::length_error("board dimension is negative: " + std::to_string(width_) + " x " +
                              std::to_string(height_));
    }
    data_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  }

  // The default of T for a position that is not Valid. A Valid position outside the grid's
  // own dimensions (the board size changed since construction) fails like Set.
  T Get(BoardPosition position) const {
    if (!position.Valid()) return T{};
    return static_cast<T>(data_[IndexOf(position)]);
  }

  // Does not test Valid: only the grid's own dimensions count. Fails with std::out_of_range
  // before anything is stored.
  void Set(BoardPosition position, T value) { data_[IndexOf(position)] = value; }

 private:
  // std::vector<bool> packs bits behind proxies; one byte per flag is simpler and faster.
  using Stored = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;

  size_t IndexOf(BoardPosition position) const {
    if (position.X() < 0 || position.X() >= width_ || position.Y() < 0 || position.Y() >= height_) {
      throw std::out_of_range("cell (" + std::to_string(position.X()) + ", " +
                              std::to_string(position.Y()) + ") is outside the " +
                              std::to_string(width_) + " x " + std::to_string(height_) + " grid");
    }
    // Cell (X, Y) is element [X][Y]: X selects the outer dimension.
    return static_cast<size_t>(position.X()) * static_cast<size_t>(height_) +
           static_cast<size_t>(position.Y());
  }

  int32_t width_;
  int32_t height_;
  std::vector<Stored> data_;
};

}  // namespace board
