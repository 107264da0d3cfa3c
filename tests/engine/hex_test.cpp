/*
 * Checks that bytes become lowercase hex and come back unchanged, and that an odd length or a
 * non-digit gives no value, not a partial one.
 */
#include "engine/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(HexTest, BytesRoundTripAndOnlyWholeDigitPairsDecode) {
  // The length is given because the leading zero byte would otherwise end the string.
  const std::string bytes("\x00\x0f\xa5\xff", 4);
  EXPECT_EQ(HexOf(bytes), "000fa5ff");
  EXPECT_EQ(BytesOfHex("000fa5ff"), bytes);
  EXPECT_EQ(BytesOfHex("000FA5FF"), bytes);  // either case
  EXPECT_EQ(BytesOfHex(""), std::string());
  for (const char* bad : {"0", "abc", "0g", "g0", " 0", "0x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(BytesOfHex(bad).has_value());
  }
}

}  // namespace
}  // namespace engine
