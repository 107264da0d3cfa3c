#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace board {

using IntList = std::vector<int32_t>;

// One pattern as handed to Lua. XList and YList hold one entry per cell in scan order; entry
// i of both belongs to the same cell. The lists are shared objects so that Lua holds them by
// reference; a record made without arguments has none.
struct CSMatchPatternInfo {
  int32_t Type = 0;
  int32_t Element = 0;
  std::shared_ptr<IntList> XList;
  std::shared_ptr<IntList> YList;
};

}  // namespace board
