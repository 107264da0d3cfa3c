#pragma once

namespace board {

// Offers the board analysis to Lua: CS.CSElementPatternHelper with FindAllPatternsOnBoardCS
// and EstimateBoardValueCS, and CS.CSMatchPatternInfo. Call once before the Lua environment
// is created; calling again is harmless.
void RegisterLuaTypes();

}  // namespace board
