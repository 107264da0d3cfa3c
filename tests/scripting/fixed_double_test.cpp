// FixedDouble: deterministic fixed-point numbers in Lua.

#include <gmock/gmock.h>

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

class FixedDoubleTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    // Must follow the base set-up, which provides the environment that Run uses. The global FD is
    // what the expressions below refer to.
    Run("FD = require('FixedDouble')");
  }
};

TEST_F(FixedDoubleTest, ArithmeticAndText) {
  struct Case {
    const char* expression;
    const char* text;
  };
  // Text has at most ten decimals and drops trailing zeros, so -3.0 prints as "-3". Modulo takes
  // the sign of the divisor: -7 % 3 is -7 + 9 = 2, and 7 % -3 is 7 - 9 = -2. The smallest raw step
  // is 2^-32, about 0.00000000023, which prints as 0.0000000002.
  const Case cases[] = {
      {"FD.new(1.5)", "1.5"},
      {"FD(2.5) + 1", "3.5"},
      {"3 - FD.new(0.25)", "2.75"},
      {"FD.new(-1.5) * 2", "-3"},
      {"FD.new(1) / 3", "0.3333333333"},
      {"FD.new(-7) % 3", "2"},
      {"FD.new(7) % -3", "-2"},
      {"-FD.new(4)", "-4"},
      {"FD.new('12.125')", "12.125"},
      {"FD.new('-0.5')", "-0.5"},
      {"FD.new(2):sqrt()", "1.4142135624"},
      {"FD.new(-2.5):abs()", "2.5"},
      {"FD.fromraw(1)", "0.0000000002"},
      {"FD.fromraw(-1)", "-0.0000000002"},
      {"FD.zero", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Eval<std::string>(std::string("tostring(") + c.expression + ")"), c.text)
        << c.expression;
  }
}

TEST_F(FixedDoubleTest, DecimalsAreExactWhereDoublesAreNot) {
  // Strings keep the decimals from passing through a double first. Scaled by 2^32 they are
  // 429496729.6, 858993459.2 and 1288490188.8; rounded to nearest, 429496730 + 858993459 is
  // exactly 1288490189.
  EXPECT_TRUE(Eval<bool>("FD.new('0.1') + FD.new('0.2') == FD.new('0.3')"));
  EXPECT_FALSE(Eval<bool>("0.1 + 0.2 == 0.3"));
  EXPECT_EQ(Eval<int64_t>("FD.new(1):raw()"), int64_t{1} << 32);
  EXPECT_EQ(Eval<double>("FD.new(0.75):tonumber()"), 0.75);
}

TEST_F(FixedDoubleTest, ComparisonsMixWithNumbers) {
  EXPECT_TRUE(Eval<bool>("FD.new(1) < 2"));
  EXPECT_TRUE(Eval<bool>("1.5 <= FD.new(1.5)"));
  EXPECT_FALSE(Eval<bool>("FD.new(3) < FD.new(-3)"));
  // Floor goes towards negative infinity, so -1.5 becomes -2 and not -1. It works both as a
  // function of the module and as a method.
  EXPECT_EQ(Eval<int>("FD.floor(FD.new(-1.5))"), -2);
  EXPECT_EQ(Eval<int>("FD.new(2.99):floor()"), 2);
}

TEST_F(FixedDoubleTest, OverflowAndBadInputRaiseLuaErrors) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // With 32 fraction bits in a signed 64-bit raw value, 2^31 would need raw 2^63, one past the
  // maximum; 65536 * 65536 is 2^32 and is out of range too. NaN has no fixed-point form and is
  // reported as overflow.
  const Case cases[] = {
      {"return FD.new(2^31)", "overflow"},
      {"return FD.new(1) / 0", "division by zero"},
      {"return FD.new(1) % 0", "modulo by zero"},
      {"return FD.new(65536) * 65536", "overflow"},
      {"return FD.new(-1):sqrt()", "negative"},
      {"return FD.new('1.2.3')", "is not a FixedDouble number"},
      {"return FD.new('')", "is not a FixedDouble number"},
      {"return FD.new(1) + {}", "FixedDouble or number expected"},
      {"return FD.new(0/0)", "overflow"},
  };
  for (const Case& c : cases) EXPECT_THAT(LuaErrorOf(c.code), HasSubstr(c.expected)) << c.code;
}

}  // namespace
}  // namespace scripting_test
