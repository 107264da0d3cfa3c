// The emulated link: transfer times at a bandwidth, and answers that share
// one link in turn.

#include "tools/emulated_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tools_test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(EmulatedLinkTest, TransferTimeAtTheBandwidth) {
  struct Case {
    uint64_t kbps;
    size_t bytes;
    microseconds expected;
  };
  for (const Case& c :
       {Case{0, 1 << 20, microseconds(0)},     // unlimited
        Case{8, 1000, microseconds(1000000)},  // 8000 bits at 8 kbit/s
        Case{1000, 125, microseconds(1000)}, Case{3, 1, microseconds(2667)}}) {  // rounded up
    SCOPED_TRACE(c.kbps);
    EXPECT_EQ((tools::LinkProfile{milliseconds(0), c.kbps}.TransferTime(c.bytes)), c.expected);
  }
  EXPECT_FALSE(tools::LinkProfile{}.Slowed());
  EXPECT_TRUE((tools::LinkProfile{milliseconds(1), 0}.Slowed()));
  EXPECT_TRUE((tools::LinkProfile{milliseconds(0), 1}.Slowed()));
}

// Four answers of 100 ms each at once: the last is through after all four
// transfers, not after one; each also waits its round trip.
TEST(EmulatedLinkTest, ConcurrentAnswersShareTheBandwidth) {
  tools::EmulatedLink link({milliseconds(50), 80});  // 1000 bytes: 100 ms
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> answers;
  for (int i = 0; i < 4; ++i) answers.emplace_back([&] { link.HoldAnswer(1000); });
  for (auto& t : answers) t.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(4 * 100 + 50));
}

}  // namespace
}  // namespace tools_test
