#pragma once

#include <cstdint>

namespace board {

// The code of a cell. Only None has a meaning of its own: such a cell never belongs to a
// region or a pattern. Every other code, named or not (0, 6, ...), is an ordinary element.
enum class Element : int32_t {
  None = 1,
  Earth = 2,
  Water = 3,
  Fire = 4,
  Wind = 5,
};

// The kind of a pattern as found, before leftover cells are attached to it.
enum class MatchPatternType : int32_t {
  Line3 = 3,
  Line4 = 4,
  Line5 = 5,
  Cross = 6,  // a run of three in a row and one in a column sharing one cell
};

}  // namespace board
