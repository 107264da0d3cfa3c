#pragma once

#include <cstdint>

namespace board {

// The board size, one per process. The two analysis entry points write both values at their
// start; everything else only reads them. Both are 0 until the first call.
class BoardDefinition {
 public:
  BoardDefinition() = delete;

  static int32_t HorizontalTiles() noexcept { return horizontal_tiles_; }
  static void SetHorizontalTiles(int32_t value) noexcept { horizontal_tiles_ = value; }
  static int32_t VerticalTiles() noexcept { return vertical_tiles_; }
  static void SetVerticalTiles(int32_t value) noexcept { vertical_tiles_ = value; }

 private:
  static inline int32_t horizontal_tiles_ = 0;
  static inline int32_t vertical_tiles_ = 0;
};

}  // namespace board
