// The board search of the product against the literal transcription kept with the tests, on
// the same seeded random boards in one run. Every benchmark iteration handles one board; the
// boards are cycled so that branch prediction cannot learn a single one.
// Goal: the product at least 20 times faster for both functions.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/board/bench_boards.h"
#include "bench/board/lua_bench.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "board/cs_element_pattern_helper.h"
#include "tests/board/pattern_oracle.h"
#include "tests/board/random_boards.h"

namespace {

using board::CSElementPatternHelper;
using board_test::Board;

using board_bench::Boards;
using board_bench::kShapeCount;
using board_bench::kShapes;

// Runs f on one board per iteration, going round the boards of the shape that the benchmark's
// argument selects. The boards are fetched before the timed loop, so making them is not measured.
// The shape must have at least one board, as the index is taken modulo their number: with three
// boards it runs 0, 1, 2, 0.
template <typename F>
void Cycle(benchmark::State& state, F&& f) {
  const std::vector<Board>& boards = Boards(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    f(boards[i]);
    i = (i + 1) % boards.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// The returned records are destroyed inside the timed call, so freeing them counts here just as it
// does for the oracle.
void BM_FindProduct(benchmark::State& state) {
  Cycle(state, [](const Board& b) {
    auto records = CSElementPatternHelper::FindAllPatternsOnBoardCS(b.width, b.height, b.codes);
    benchmark::DoNotOptimize(records.data());
  });
}
void BM_FindOracle(benchmark::State& state) {
  Cycle(state, [](const Board& b) {
    auto records = board_oracle::FindAllPatternsOnBoardCS(b.width, b.height, &b.codes);
    benchmark::DoNotOptimize(records.data());
  });
}
void BM_EstimateProduct(benchmark::State& state) {
  Cycle(state, [](const Board& b) {
    benchmark::DoNotOptimize(
        CSElementPatternHelper::EstimateBoardValueCS(b.width, b.height, b.codes));
  });
}
void BM_EstimateOracle(benchmark::State& state) {
  Cycle(state, [](const Board& b) {
    benchmark::DoNotOptimize(board_oracle::EstimateBoardValueCS(b.width, b.height, &b.codes));
  });
}

// Each argument is an index into kShapes; Cycle reads it back with range(0).
void Shapes(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < kShapeCount; ++i) b->Arg(i);
}

BENCHMARK(BM_FindProduct)->Apply(Shapes);
BENCHMARK(BM_FindOracle)->Apply(Shapes);
BENCHMARK(BM_EstimateProduct)->Apply(Shapes);
BENCHMARK(BM_EstimateOracle)->Apply(Shapes);

// The product and the oracle must agree on the boards measured, or the ratio means nothing.
bool SameResults() {
  for (int s = 0; s < kShapeCount; ++s) {
    for (const Board& b : Boards(s)) {
      // Both results go through ToRecords to be compared in one common form. The estimates are
      // compared only when the records agree, and the first difference ends the check with the
      // board printed.
      if (board_test::ToRecords(
              CSElementPatternHelper::FindAllPatternsOnBoardCS(b.width, b.height, b.codes)) !=
              board_test::ToRecords(
                  board_oracle::FindAllPatternsOnBoardCS(b.width, b.height, &b.codes)) ||
          CSElementPatternHelper::EstimateBoardValueCS(b.width, b.height, b.codes) !=
              board_oracle::EstimateBoardValueCS(b.width, b.height, &b.codes)) {
        std::fprintf(stderr, "product and oracle differ on\n%s\n", board_test::Describe(b).c_str());
        return false;
      }
    }
  }
  return true;
}

// Looks results up by name, so the names here must match the registered functions.
void PrintRatios(const benchsupport::RatioReporter& reporter) {
  benchsupport::PrintHeading(
      "The product against the literal search, speed per board (ratio: oracle time / product "
      "time)");
  auto speed = [&](const std::string& name) {
    return benchsupport::Speed(reporter.Of(name).real_time_ns);
  };
  for (int s = 0; s < kShapeCount; ++s) {
    const board_bench::Shape& shape = kShapes[s];
    // The library appends the argument to a benchmark's name, so shape 0 of BM_FindProduct is
    // found as "BM_FindProduct/0".
    const std::string arg = "/" + std::to_string(s);
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                             ", " + std::to_string(shape.codes) + " codes";
    // The ratio is oracle time over product time: 50 microseconds against 2 gives 25, above the
    // goal of 20.
    benchsupport::PrintRatio("FindAllPatternsOnBoardCS, " + size, speed("BM_FindProduct" + arg),
                             speed("BM_FindOracle" + arg), 20);
    benchsupport::PrintRatio("EstimateBoardValueCS, " + size, speed("BM_EstimateProduct" + arg),
                             speed("BM_EstimateOracle" + arg), 20);
  }
  board_bench::PrintLuaRatios(reporter);
}

}  // namespace

int main(int argc, char** argv) {
  // The agreement check runs first, and a failure ends the program before anything is measured.
  // LuaBenchReady also registers the Lua benchmarks, so it has to come before RunBenchmarks.
  if (!SameResults() || !board_bench::LuaBenchReady()) return 1;
  const int status = benchsupport::RunBenchmarks(argc, argv, PrintRatios);
  // Only after the run, since the Lua benchmarks use the environment that this disposes of.
  board_bench::EndLuaBench();
  return status;
}
