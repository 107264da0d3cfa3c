// Lua operators declared on host types: the form picked by the operands, the
// error when none fits (and nothing called), equality's fallback, host errors
// and the self check of each operator metamethod.

#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

class OperatorTest : public LuaTest {
 protected:
  // The base SetUp has to run first because it creates the environment that Run needs.
  // Vec2::additions is static and LuaTest doesn't reset it, so without the reset the counts below
  // would include earlier tests.
  void SetUp() override {
    LuaTest::SetUp();
    Vec2::additions = 0;
    Run("V = CS.Test.Vec2; a = V(1, 2); b = V(3, 5)");
  }
};

TEST_F(OperatorTest, EachOperatorPicksTheFormItsOperandsFit) {
  struct Case {
    const char* expression;
    const char* text;
  };
  // With a = (1, 2) and b = (3, 5), ordering and concatenation work on the sums 3 and 8. So a <=
  // V(2, 1) is true as 3 <= 3, and a .. '!' starts with "3.0". In a + b * 2 the product (6, 10) is
  // made first, giving (7, 12).
  const Case cases[] = {
      {"a + b", "(4, 7)"},
      {"b - a", "(2, 3)"},
      {"a * 3", "(3, 6)"},     // Vec2 * number
      {"3 * a", "(3, 6)"},     // number * Vec2: the second operand's metatable
      {"a * b", "(3, 10)"},    // Vec2 * Vec2
      {"b / 0.5", "(6, 10)"},  // a member function form
      {"-a", "(-1, -2)"},
      {"a + b * 2", "(7, 12)"},
      {"a < b", "true"},
      {"b < a", "false"},
      {"a <= V(2, 1)", "true"},
      {"a > b", "false"},  // b < a
      {"a .. '!'", "3.0!"},
      {"'sum ' .. a", "sum 3.0"},
      {"#CS.Test.Record()", "0"},
      {"tostring(CS.Test.Shapes.Derived())", "shape derived"},  // a base's operator
      {"a == V(1, 2)", "true"},                                 // no Eq declared: value equality
      {"CS.Test.Span(1, 2) == CS.Test.Span(1, 2)", "true"},
      {"CS.Test.Span(1, 2) == CS.Test.Span(1, 3)", "false"},
      {"CS.Test.Span(1, 2) == a", "true"},   // the (Span, Vec2) form
      {"a == CS.Test.Span(1, 2)", "false"},  // Lua asks a's metatable: default equality
      {"CS.Test.Span(1, 2) == CS.Test.Counter()", "false"},  // no form: default equality
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testsupport::LuaText(*env, c.expression), c.text) << c.expression;
  }
  // An operator's result is a full Vec2 whose fields can be read: y is 2 + 5.
  EXPECT_EQ(Eval<double>("(a + b).y"), 7.0);
  EXPECT_EQ(Eval<std::string>("local r = CS.Test.Record(); r.name = 'n'; return tostring(r)"),
            "Record(n)");
}

TEST_F(OperatorTest, OperandsThatFitNoFormAreALuaErrorAndNothingIsCalled) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // The expected texts name the operand types in the order written, and a number also shows its
  // value. Some cases list the declared forms too, in order of registration.
  const Case cases[] = {
      {"return a + 1",
       "no form of operator '+' of 'Test.Vec2' takes (Test.Vec2, number 1); its forms are "
       "(Test.Vec2, Test.Vec2)"},
      {"return 'x' + a", "no form of operator '+' of 'Test.Vec2' takes (string, Test.Vec2)"},
      {"return a + CS.Test.Counter()", "takes (Test.Vec2, Test.Counter)"},
      {"return a * 'x'",
       "no form of operator '*' of 'Test.Vec2' takes (Test.Vec2, string); its forms are "
       "(Test.Vec2, float), (float, Test.Vec2), (Test.Vec2, Test.Vec2)"},
      {"return a / a", "no form of operator '/' of 'Test.Vec2' takes (Test.Vec2, Test.Vec2)"},
      {"return a < 1", "no form of operator '<' of 'Test.Vec2' takes (Test.Vec2, number 1)"},
      {"return a .. 1", "no form of operator '..' of 'Test.Vec2' takes (Test.Vec2, number 1)"},
      {"return a - {}", "no form of operator '-' of 'Test.Vec2' takes (Test.Vec2, table)"},
      // No operator declared: Lua's own error.
      {"return CS.Test.Span(1, 2) + 1", "attempt to perform arithmetic on a Test.Span value"},
  };
  for (const Case& c : cases) EXPECT_THAT(LuaErrorOf(c.code), HasSubstr(c.expected)) << c.code;
  // None of the refused additions reached the host lambda. The valid one that follows proves that
  // the counter does move, so the zero means something.
  EXPECT_EQ(Vec2::additions, 0);
  Run("c = a + b");
  EXPECT_EQ(Vec2::additions, 1);
}

TEST_F(OperatorTest, AHostErrorInAnOperatorIsALuaErrorWithItsMessage) {
  // The sum is checked through Fragile's own ==, and `and 1 or 0` turns the boolean into the int
  // that Eval reads.
  EXPECT_EQ(Eval<int>("local s = CS.Test.Fragile(2) + CS.Test.Fragile(3) return s == "
                      "CS.Test.Fragile(5) and 1 or 0"),
            1);
  // A negative v marks a broken record, and the Add form throws std::runtime_error for it. The
  // exception's text must survive into the Lua error.
  EXPECT_THAT(LuaErrorOf("return CS.Test.Fragile(-1) + CS.Test.Fragile(1)"),
              HasSubstr("cannot add a broken record"));
}

TEST_F(OperatorTest, AnOperatorMetamethodChecksThatOneOperandIsItsOwnBox) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // Scripts can fetch a metamethod and call it with anything, so it can't rely on Lua having
  // picked it for its operands. For a binary operator either operand may be the type's own; for a
  // unary one only the first counts, so __unm(1, a) fails although a is a Vec2.
  const Case cases[] = {
      {"debug.getmetatable(a).__add(1, 2)", "bad self for '__add' of 'Test.Vec2'"},
      {"debug.getmetatable(a).__unm(CS.Test.Span(1, 2))",
       "bad self for '__unm' of 'Test.Vec2' (Test.Vec2 expected, got Test.Span)"},
      {"debug.getmetatable(a).__unm(1, a)", "bad self for '__unm'"},  // unary: its first only
      {"debug.getmetatable(a).__tostring()", "bad self for '__tostring' of 'Test.Vec2'"},
      {"debug.getmetatable(CS.Test.Span(1, 2)).__eq(a, a)", "bad self for '__eq' of 'Test.Span'"},
      {"debug.getmetatable(CS.Test.Record()).__len(CS.Test.Counter())",
       "bad self for '__len' of 'Test.Record'"},
      // One operand its own: the others are only converted.
      {"debug.getmetatable(a).__add(a)", "takes (Test.Vec2, nil)"},
  };
  for (const Case& c : cases) EXPECT_THAT(LuaErrorOf(c.code), HasSubstr(c.expected)) << c.code;
  // Arguments past the two operands are ignored and don't make the call fit no form.
  EXPECT_EQ(testsupport::LuaText(*env, "debug.getmetatable(a).__add(a, b, 'extra')"), "(4, 7)");
}

TEST_F(OperatorTest, AReleasedBoxFitsNoFormAndStillPrints) {
  // Calling the finaliser by hand releases the host value while r still refers to its box, a state
  // that a script can't reach by ordinary means.
  Run(R"(
    r = CS.Test.Record()
    debug.getmetatable(r).__gc(r)
  )");
  EXPECT_EQ(Eval<std::string>("tostring(r)"), "(released host value)");
  // The box still counts as a Test.Record, so the self check passes and the failure comes later,
  // when no form can take a released value.
  EXPECT_THAT(LuaErrorOf("return #r"),
              HasSubstr("no form of operator '#' of 'Test.Record' takes (released Test.Record)"));
}

// Used by the registration test alone, so its refused operators can't affect the types that other
// tests share.
struct Unary {
  float v = 0;
};

TEST(OperatorRegistrationTest, AFormWithTheWrongOperandCountIsRefused) {
  // Unm takes one operand and this lambda takes two. The mismatch is reported while registering,
  // before any script could use the operator.
  EXPECT_THROW(scripting::RegisterValueType<Unary>("Test.Unary",
                                                   [](auto& t) {
                                                     t.Operator(scripting::LuaOperator::Unm,
                                                                [](Unary a, Unary) { return a; });
                                                   }),
               std::logic_error);
  try {
    // Goes through the detail functions to add the opposite mismatch, one operand for Add, to the
    // same type. The expected message uses the name 'Test.Unary', which comes from the
    // registration attempt above, so that attempt must come first.
    scripting::detail::AddOperatorForm(scripting::detail::TypeOf<Unary>(),
                                       scripting::LuaOperator::Add,
                                       scripting::detail::MakeForm([](Unary a) { return a; }));
    // Without this, a call that didn't throw would skip the catch block and the test would pass.
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("operator '+' of 'Test.Unary' takes 2 operands, not 1"));
  }
}

}  // namespace
}  // namespace scripting_test
