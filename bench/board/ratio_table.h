#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace board_bench {

// Console output as usual, plus the time per item of every run, so that a table of ratios
// between runs of the same program can be printed at the end.
class RatioTable : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      nanoseconds_[run.benchmark_name()] =
          run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // "baseline / product = ratio (goal ...)", or a note when either did not run.
  // Times are per iteration divided by `items` (the calls one iteration makes).
  void PrintRatio(const std::string& product, const std::string& baseline, double goal,
                  const char* what, int items = 1) const {
    auto p = nanoseconds_.find(product);
    auto b = nanoseconds_.find(baseline);
    if (p == nanoseconds_.end() || b == nanoseconds_.end()) return;
    const double ratio = b->second / p->second;
    std::printf("%-58s %10.1f ns vs %10.1f ns  ratio %7.2f", what, p->second / items,
                b->second / items, ratio);
    if (goal > 0) std::printf("  (goal >= %.0f: %s)", goal, ratio >= goal ? "met" : "NOT MET");
    std::printf("\n");
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace board_bench
