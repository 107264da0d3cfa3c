// Interrupting Lua code that runs too long: a count hook asks a predicate.

#include "scripting/interrupt.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "scripting/lua_error.h"

namespace {

using ::testing::HasSubstr;

class InterruptTest : public ::testing::Test {
 protected:
  // Stops once asked more than `patience` times.
  void InterruptAfter(int patience) {
    // The count is raised before the comparison: with a patience of 3, questions 1 to 3 answer
    // false and the fourth answers true. A patience of 0 stops at the first question.
    scripting::SetInterrupt(
        env_, [this, patience] { return ++asked_ > patience; }, "stopped by the host");
  }
  std::string ErrorOf(const char* chunk) {
    try {
      env_.DoString(chunk, "chunk");
    } catch (const scripting::LuaError& e) {
      return e.Message();
    }
    // Returned when the chunk finishes normally, so a missing interrupt shows up as a readable
    // mismatch. Exceptions other than LuaError pass through to the test.
    return "no error";
  }

  scripting::LuaEnvironment env_;
  int asked_ = 0;
};

TEST_F(InterruptTest, LoopThatNeverEndsRaisesTheMessageWhereItStands) {
  InterruptAfter(3);
  EXPECT_EQ(ErrorOf("local n = 0\nwhile true do n = n + 1 end"), "chunk:2: stopped by the host");
  EXPECT_TRUE(scripting::IsInterrupted(env_));
  EXPECT_EQ(asked_, 4) << "not asked again once it said stop";
}

TEST_F(InterruptTest, CodeThatEndsInTimeIsOnlyAsked) {
  InterruptAfter(1 << 30);
  env_.DoString("n = 0 for i = 1, 1000000 do n = n + i end", "sum");
  // 1000000 * 1000001 / 2 = 500000500000, which a double holds exactly, so a lost or repeated
  // iteration would show.
  EXPECT_EQ(env_.GetGlobal<double>("n"), 500000500000.0);
  EXPECT_GT(asked_, 0) << "the hook runs while Lua does";
  EXPECT_FALSE(scripting::IsInterrupted(env_));
}

// pcall cannot keep interrupted code going, and nothing runs afterwards
// until the interrupt is cleared.
TEST_F(InterruptTest, InterruptHoldsUntilCleared) {
  InterruptAfter(0);
  // Each pcall catches the error raised in its inner loop, so an interrupt that fired only once
  // would leave the outer loop running for good.
  EXPECT_THAT(ErrorOf("while true do pcall(function() while true do end end) end"),
              HasSubstr("stopped by the host"));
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
  // 0 adds no further position to the message.
  EXPECT_THAT(ErrorOf("local co = coroutine.create(function() while true do end end)\n"
                      "local ok, message = coroutine.resume(co)\n"
                      "error(message, 0)"),
              HasSubstr("stopped by the host"));
}

TEST_F(InterruptTest, PredicateThatThrowsStops) {
  scripting::SetInterrupt(
      env_, []() -> bool { throw std::runtime_error("clock broke"); }, "no clock");
  // The predicate's exception counts as a request to stop and does not travel through Lua's
  // frames. Lua sees the message given to SetInterrupt, not the exception's text.
  EXPECT_EQ(ErrorOf("while true do end"), "chunk:1: no clock");
}

}  // namespace
