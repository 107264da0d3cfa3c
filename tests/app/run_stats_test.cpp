// Frame-time figures: the median and the 99th percentile by nearest rank.

#include "app/run_stats.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(RunStatsTest, FrameTimesByNearestRank) {
  struct Case {
    const char* what;
    std::vector<double> seconds;
    double median, p99, worst;
  };
  std::vector<double> hundred(100);
  std::iota(hundred.begin(), hundred.end(), 1.0);  // 1 .. 100
  std::vector<double> mostly_fast(1000, 0.001);
  mostly_fast[17] = 0.5;                                     // one stall in a thousand frames
  // Indices 100 to 109 leave the stall at 17 alone, so 989 fast frames remain. Sorted, ranks 990
  // to 999 hold 0.02 and rank 1000 holds 0.5; the 99th percentile is rank 990.
  for (int i = 0; i < 10; ++i) mostly_fast[100 + i] = 0.02;  // the slowest 1 %
  // Nearest rank picks an existing sample and never averages: for 0.1 and 0.3 the median is 0.1,
  // not 0.2. Exact comparison is therefore fine below.
  const Case cases[] = {
      {"none", {}, 0, 0, 0},
      {"one", {0.25}, 0.25, 0.25, 0.25},
      {"two, unsorted", {0.3, 0.1}, 0.1, 0.3, 0.3},
      {"three", {3, 1, 2}, 2, 3, 3},
      {"a hundred", hundred, 50, 99, 100},
      {"a stall", mostly_fast, 0.001, 0.02, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const app::FrameTimes times = app::SummarizeFrameTimes(c.seconds);
    EXPECT_EQ(times.frames, c.seconds.size());
    EXPECT_EQ(times.median, c.median);
    EXPECT_EQ(times.percentile_99, c.p99);
    EXPECT_EQ(times.worst, c.worst);
  }
}

}  // namespace
