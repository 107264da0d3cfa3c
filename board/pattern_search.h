#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "board/cs_match_pattern_info.h"

// Entry points behind CSElementPatternHelper with a choice of search path, so that tests can
// run both paths on the same boards. The board size is written and the arguments are
// checked exactly as in the public functions.
namespace board::detail {

enum class SearchPath {
  kAutomatic,  // bit sets when the board fits them, the general path otherwise
  kGeneral,    // the general path for every board
};

// True when a board of this size takes the bit-set path under kAutomatic.
bool FitsBitBoard(int32_t horizontalTiles, int32_t verticalTiles);

std::vector<CSMatchPatternInfo> FindAllPatterns(SearchPath path, int32_t horizontalTiles,
                                                int32_t verticalTiles,
                                                std::span<const int32_t> elements);
int32_t EstimateBoardValue(SearchPath path, int32_t horizontalTiles, int32_t verticalTiles,
                           std::span<const int32_t> elements);

// The list as a caller passed it, by pointer and size; `present` is false for a missing list.
struct ElementList {
  const int32_t* data;
  size_t size;
  bool present;
};

// For callers that hold the list in their own form (the Lua binding): the public functions'
// behaviour, with the records as shared objects.
std::vector<std::shared_ptr<CSMatchPatternInfo>> FindAllPatternsShared(int32_t horizontalTiles,
                                                                       int32_t verticalTiles,
                                                                       const ElementList& elements);
int32_t EstimateBoardValue(int32_t horizontalTiles, int32_t verticalTiles,
                           const ElementList& elements);

// 2^(cells - 2) - 1, the power truncated to 32 bits (saturating past the 32-bit range).
int32_t PatternScore(int32_t cells);

}  // namespace board::detail
