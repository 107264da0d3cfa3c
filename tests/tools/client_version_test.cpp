#include "tools/client_version.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(ClientVersion, DottedPartsCompareAsNumbersOrText) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"0.14.1", "0.14.1", 0},
      {"0.14.0", "0.14.1", -1},
      {"1.10", "1.9", 1},   // numbers, not text
      {"1.2", "1.2.0", 0},  // a missing part is 0
      {"1.2", "1.2.1", -1},
      {"01.2", "1.2", 0},                                       // leading zeros do not count
      {"99999999999999999999.0", "99999999999999999998.9", 1},  // no overflow
      {"1.2-beta", "1.2-alpha", 1},                             // text parts compare as text
      {"", "0", 0},
      {"", "0.0.1", -1},
      {"2", "10", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CompareClientVersions(c.a, c.b), c.order);
    EXPECT_EQ(CompareClientVersions(c.b, c.a), -c.order);
  }
}

}  // namespace
}  // namespace tools
