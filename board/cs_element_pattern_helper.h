#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "board/board_position_set.h"
#include "board/cs_match_pattern_info.h"
#include "board/element.h"

namespace board {

// The board analysis that Lua calls: every match pattern on a board, and a one-number value
// of the board. Both write the board size first and then fail, if they fail, in this order:
// std::length_error for a negative dimension, std::invalid_argument for a missing list,
// std::out_of_range for a list shorter than the board. A board without cells reads nothing.
// elements[X + horizontalTiles * Y] is the code of cell (X, Y); further entries are ignored.
class CSElementPatternHelper {
 public:
  CSElementPatternHelper() = delete;

  // A pattern inside the search, in the form of the step-by-step search over the geometry
  // types (BoardPositionSet and friends). The functions below find the same patterns on bit
  // sets and flat cell arrays and never make one; the literal search that the tests check them
  // against (tests/board/pattern_oracle.h) is written with it.
  struct MatchPatternInfo {
    MatchPatternType Type;
    std::optional<board::Element> Element;  // the region's element, once the board pass sets it
    BoardPositionSet PositionSet;
  };

  // Regions by the scan order of their first cell; within a region, patterns in the order
  // found; within a pattern, cells in scan order.
  static std::vector<CSMatchPatternInfo> FindAllPatternsOnBoardCS(
      int32_t horizontalTiles, int32_t verticalTiles, std::span<const int32_t> elements);
  // The same call with the list missing.
  static std::vector<CSMatchPatternInfo> FindAllPatternsOnBoardCS(int32_t horizontalTiles,
                                                                  int32_t verticalTiles,
                                                                  std::nullptr_t);

  // The sum over all patterns of 2^(cells - 2) - 1.
  static int32_t EstimateBoardValueCS(int32_t horizontalTiles, int32_t verticalTiles,
                                      std::span<const int32_t> elements);
  static int32_t EstimateBoardValueCS(int32_t horizontalTiles, int32_t verticalTiles,
                                      std::nullptr_t);
};

}  // namespace board
