// A line of Lua as a person types it: expression or statement, its results
// described, its errors returned.

#include "scripting/lua_evaluation.h"

#include <gmock/gmock.h>

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using scripting::EvaluateLua;
using Outcome = scripting::Evaluation::Outcome;
using ::testing::HasSubstr;

class EvaluationTest : public LuaTest {
 protected:
  scripting::Evaluation Line(const std::string& code) { return EvaluateLua(*env, code, "console"); }
};

TEST_F(EvaluationTest, ExpressionsGiveTheirValuesStatementsRunAsWritten) {
  struct Case {
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {"1 + 1", "2"},
      {"x = 5", ""},                         // a statement: no results
      {"x", "5"},                            // the global it set
      {"x, 'two', nil", "5\t\"two\"\tnil"},  // every result, by tabs
      {"{x, y = x * 2}", "{5, y = 10}"},     // a table as describe() writes it
      {"local y = 3 return y * x", "15"},    // a chunk that returns
      {"(function() end)()", ""},            // a call returning nothing
      {"string.rep('ab', 2)", "\"abab\""},   // an expression that is also a statement
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto result = Line(c.code);
    EXPECT_EQ(result.outcome, Outcome::Done) << result.text;
    EXPECT_EQ(result.text, c.text);
  }
  Run("calls = 0 function Count() calls = calls + 1 return calls end");
  EXPECT_EQ(Line("Count()").text, "1");
  EXPECT_EQ(Eval<int>("calls"), 1) << "an expression runs once, not again as a statement";
}

TEST_F(EvaluationTest, ErrorsAreReturnedAndTheEnvironmentGoesOn) {
  struct Case {
    const char* code;
    Outcome outcome;
    const char* message;
  };
  const Case cases[] = {
      {"x = = 1", Outcome::Failed, "console:1: unexpected symbol near '='"},
      {"nothing.here", Outcome::Failed, "console:1: attempt to index a nil value"},
      {"error('boom')", Outcome::Failed, "console:1: boom"},
      {"error({})", Outcome::Failed, "(error object is a table value)"},
      {"CS.Test.Vec2('a')", Outcome::Failed, "Test.Vec2"},
      {"function f()", Outcome::Incomplete, "<eof>"},
      {"t = {", Outcome::Incomplete, "<eof>"},
      {"if x then", Outcome::Incomplete, "<eof>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto result = Line(c.code);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_THAT(result.text, HasSubstr(c.message));
    EXPECT_EQ(result.text.find("stack traceback"), std::string::npos) << "the message alone";
    EXPECT_EQ(lua_gettop(env->State()), 0);
  }
  EXPECT_EQ(Line("function f()\nreturn 7\nend").outcome, Outcome::Done)
      << "the lines of an incomplete statement together";
  EXPECT_EQ(Line("f()").text, "7");
}

}  // namespace
}  // namespace scripting_test
