#pragma once

#include <cstdio>
#include <string>

#include "bench/support/ratio_reporter.h"

namespace board_bench {

// The benchmarks' reporter, printing ratios between runs of this program.
class RatioTable : public benchsupport::RatioReporter {
 public:
  // "baseline / product = ratio (goal ...)"; nothing when either did not run.
  // Times are per iteration divided by `items` (the calls one iteration makes).
  void PrintRatio(const std::string& product, const std::string& baseline, double goal,
                  const char* what, int items = 1) const {
    if (!Ran(product) || !Ran(baseline)) return;
    const double p = Of(product).real_time_ns;
    const double b = Of(baseline).real_time_ns;
    const double ratio = b / p;
    std::printf("%-58s %10.1f ns vs %10.1f ns  ratio %7.2f", what, p / items, b / items, ratio);
    if (goal > 0) std::printf("  (goal >= %.0f: %s)", goal, ratio >= goal ? "met" : "NOT MET");
    std::printf("\n");
  }
};

}  // namespace board_bench
