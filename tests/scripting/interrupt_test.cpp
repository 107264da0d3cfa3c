// Interrupting Lua code that runs too long: a count hook asks a predicate.

#include "scripting/interrupt.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "scripting/lua_error.h"

namespace {

using ::testing::HasSubstr;

// Checks that a host predicate can stop Lua code that runs too long, that the stop holds until it
// is cleared, and that Lua code can't displace it. The fixture installs a predicate that counts
// how often it is asked, and ErrorOf turns the outcome of a chunk into text to compare. Both work
// on the one environment, so an interrupt raised by one chunk also affects the next until
// ClearInterrupt is called.
class InterruptTest : public ::testing::Test {
 protected:
  // Stops once asked more than `patience` times.
  void InterruptAfter(int patience) {
    // The count goes up before the comparison, so a patience of 3 stops on the fourth question and
    // 0 on the first.
    scripting::SetInterrupt(
        env_, [this, patience] { return ++asked_ > patience; }, "stopped by the host");
  }
  // Only LuaError is turned into text; other exceptions leave the function and fail the test.
  std::string ErrorOf(const char* chunk) {
    try {
      env_.DoString(chunk, "chunk");
    } catch (const scripting::LuaError& e) {
      return e.Message();
    }
    return "no error";
  }

  scripting::LuaEnvironment env_;
  // Never reset within a test, so later checks compare against a saved copy.
  int asked_ = 0;
};

TEST_F(InterruptTest, LoopThatNeverEndsRaisesTheMessageWhereItStands) {
  InterruptAfter(3);
  // The loop stands on the chunk's second line, hence chunk:2.
  EXPECT_EQ(ErrorOf("local n = 0\nwhile true do n = n + 1 end"), "chunk:2: stopped by the host");
  EXPECT_TRUE(scripting::IsInterrupted(env_));
  EXPECT_EQ(asked_, 4) << "not asked again once it said stop";
}

TEST_F(InterruptTest, CodeThatEndsInTimeIsOnlyAsked) {
  InterruptAfter(1 << 30);
  env_.DoString("n = 0 for i = 1, 1000000 do n = n + i end", "sum");
  // The sum of 1 to 1000000 is 1000000 * 1000001 / 2, so the hook did not disturb the result.
  EXPECT_EQ(env_.GetGlobal<double>("n"), 500000500000.0);
  EXPECT_GT(asked_, 0) << "the hook runs while Lua does";
  EXPECT_FALSE(scripting::IsInterrupted(env_));
}

// pcall cannot keep interrupted code going, and nothing runs afterwards
// until the interrupt is cleared.
TEST_F(InterruptTest, InterruptHoldsUntilCleared) {
  InterruptAfter(0);
  // The outer loop calls pcall forever; if catching the error were enough to go on, this line
  // would never return.
  EXPECT_THAT(ErrorOf("while true do pcall(function() while true do end end) end"),
              HasSubstr("stopped by the host"));
  // Even a chunk this short is refused while the interrupt holds.
  EXPECT_THAT(ErrorOf("x = 1"), HasSubstr("stopped by the host"));
  EXPECT_THAT(ErrorOf("local co = coroutine.wrap(function() while true do end end) co()"),
              HasSubstr("stopped by the host"));
  scripting::ClearInterrupt(env_);
  EXPECT_FALSE(scripting::IsInterrupted(env_));
  env_.DoString("x = 1", "after");
  EXPECT_EQ(env_.GetGlobal<int>("x"), 1);
}

TEST_F(InterruptTest, CoroutineCreatedAfterwardsIsInterruptedToo) {
  InterruptAfter(2);
  // resume returns the error as a value instead of raising it, so the chunk raises it again; level
  // 0 keeps Lua from adding a position.
  EXPECT_THAT(ErrorOf("local co = coroutine.create(function() while true do end end)\n"
                      "local ok, message = coroutine.resume(co)\n"
                      "error(message, 0)"),
              HasSubstr("stopped by the host"));
}

// Lua's own hook would replace the interrupt's: debug.sethook is refused, in
// every form, and the interrupt keeps asking while the code runs on.
TEST_F(InterruptTest, LuaCannotReplaceTheInterruptsHook) {
  InterruptAfter(1 << 30);
  const char* calls[] = {
      "debug.sethook()",
      "debug.sethook(function() end, 'l')",
      "debug.sethook(function() end, '', 1000000000)",
      "debug.sethook(coroutine.running(), function() end, 'c')",
      "coroutine.wrap(function() debug.sethook(function() end, 'l') end)()",
      "local co = coroutine.create(function() end) debug.sethook(co, function() end, 'l')",
  };
  for (const char* call : calls) {
    EXPECT_THAT(ErrorOf(call), HasSubstr("debug.sethook is refused")) << call;
    const int asked = asked_;
    env_.DoString("for i = 1, 1000000 do end", "loop");
    EXPECT_GT(asked_, asked) << call << ": the interrupt still asks";
  }
  // A coroutine that tries it keeps the interrupt too.
  const int asked = asked_;
  env_.DoString("coroutine.wrap(function() pcall(debug.sethook) for i = 1, 1000000 do end end)()",
                "co");
  EXPECT_GT(asked_, asked);
}

TEST_F(InterruptTest, ClearingTheInterruptGivesLuaItsHookBack) {
  InterruptAfter(1 << 30);
  // This second interrupt takes the place of the first, and a single clear is then enough to free
  // the hook.
  scripting::SetInterrupt(
      env_, [] { return false; }, "set twice");
  scripting::ClearInterrupt(env_);
  env_.DoString(
      "lines = 0\n"
      "debug.sethook(function() lines = lines + 1 end, 'l')\n"
      "local a = 1\n"
      "local b = 2\n"
      "debug.sethook()",
      "hooked");
  EXPECT_GE(env_.GetGlobal<int>("lines"), 2);
}

TEST_F(InterruptTest, PredicateThatThrowsStops) {
  scripting::SetInterrupt(
      env_, []() -> bool { throw std::runtime_error("clock broke"); }, "no clock");
  // A throwing predicate counts as a request to stop, and the script sees the configured text, not
  // "clock broke".
  EXPECT_EQ(ErrorOf("while true do end"), "chunk:1: no clock");
}

}  // namespace
