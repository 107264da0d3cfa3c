#pragma once

#include "bench/board/ratio_table.h"

namespace board_bench {

// Sets up the Lua side of the benchmark and checks that the plain Lua search gives the
// product's results on every board; false (with a message) when it does not.
bool LuaBenchReady();

void PrintLuaRatios(const RatioTable& table);

}  // namespace board_bench
