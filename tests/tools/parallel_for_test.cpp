#include "tools/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {
namespace {

TEST(ParallelFor, RunsEveryItemOnceAndCountsThemOneAtATime) {
  for (size_t n : {0u, 1u, 7u, 1000u}) {
    SCOPED_TRACE(n);
    std::vector<std::atomic<int>> runs(n);
    std::vector<size_t> counts;
    std::atomic<size_t> max_worker{0};
    ParallelFor(
        n,
        [&](size_t worker, size_t i) {
          ++runs[i];
          size_t seen = max_worker;
          while (worker > seen && !max_worker.compare_exchange_weak(seen, worker)) {
          }
        },
        // Unsynchronised on purpose: calls outside the lock would race here and
        // come out short or out of order.
        [&](size_t done) { counts.push_back(done); });
    for (auto& r : runs) EXPECT_EQ(r, 1);
    ASSERT_EQ(counts.size(), n);
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(counts[k], k + 1);
    if (n > 0) {
      EXPECT_LT(max_worker.load(), WorkerCount(n));
    }
  }
}

TEST(ParallelFor, TheLowestFailingIndexIsTheErrorThrown) {
  // Every item from 300 on fails; whichever thread fails first, item 300 is
  // the one reported, as a sequential loop would.
  for (int round = 0; round < 20; ++round) {
    try {
      ParallelFor(1000, [](size_t, size_t i) {
        if (i >= 300) throw std::runtime_error(std::to_string(i));
      });
      FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "300");
    }
  }
}

}  // namespace
}  // namespace tools
