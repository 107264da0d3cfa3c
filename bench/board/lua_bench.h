#pragma once

#include "bench/support/ratio_reporter.h"

namespace board_bench {

// Sets up the Lua side of the benchmark and checks that the plain Lua search gives the
// product's results on every board; false (with a message) when it does not.
bool LuaBenchReady();

void PrintLuaRatios(const benchsupport::RatioReporter& reporter);

// Lets go of the Lua side, after the benchmarks.
void EndLuaBench();

}  // namespace board_bench
