// The metatables behind host values: out of reach of getmetatable, and every
// metamethod refuses a self that is not a box of its own type.

#include <gmock/gmock.h>

#include "tests/scripting/member_fuzz.h"
#include "tests/scripting/metamethod_fuzz.h"
#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

TEST_F(LuaTest, HostMetatablesAreOutOfReachOfLuaCode) {
  const char* values[] = {
      "CS.Test.Counter()",
      "CS.Test.Vec2()",
      "CS.Test.Record()",
      "CS.Test.Kind.Red",
      "CS.Test.Counter.Squares(2)",
      "CS.Test.Counter",
      "CS.Globals",
      "CS.Test.Kind",
      "require('FixedDouble').new(1)",
      "require('FixedDouble')",
  };
  for (const char* value : values) {
    EXPECT_TRUE(Eval<bool>(std::string("getmetatable(") + value + ") == false")) << value;
  }
  EXPECT_THAT(LuaErrorOf("setmetatable(CS.Test.Counter, {})"),
              HasSubstr("cannot change a protected metatable"));
  EXPECT_THAT(LuaErrorOf("setmetatable(require('FixedDouble'), {})"),
              HasSubstr("cannot change a protected metatable"));
}

TEST_F(LuaTest, AMetamethodGivenAnotherKindOfValueIsABadSelf) {
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      // An object's finaliser on an enumeration value (smaller than an object box).
      {"debug.getmetatable(CS.Test.Counter()).__gc(CS.Test.Kind.Red)",
       "bad self for '__gc' of 'Test.Counter' (Test.Counter expected, got Test.Kind)"},
      // A record's finaliser on a host object, whose reference it would drop unreleased.
      {"debug.getmetatable(CS.Test.Record()).__gc(tracked)",
       "bad self for '__gc' of 'Test.Record' (Test.Record expected, got Test.Tracked)"},
      {"debug.getmetatable(CS.Test.Counter()).__gc(CS.Test.Shapes.Derived())",
       "(Test.Counter expected, got Test.Shapes.Derived)"},
      {"debug.getmetatable(CS.Test.Counter()).__gc({})", "(Test.Counter expected, got table)"},
      {"debug.getmetatable(CS.Test.Counter()).__tostring(5)",
       "bad self for '__tostring' of 'Test.Counter'"},
      {"debug.getmetatable(CS.Test.Vec2()).__eq(1, 2)", "bad self for '__eq' of 'Test.Vec2'"},
      // A property whose function takes the object as a pointer never gets null.
      {"debug.getmetatable(CS.Test.Counter()).__index(nil, 'Peeked')",
       "bad self for 'Test.Counter.Peeked' (Test.Counter expected, got nil)"},
  };
  Run("tracked = CS.Test.Tracked(1)");
  for (const Case& c : cases) EXPECT_THAT(LuaErrorOf(c.code), HasSubstr(c.expected)) << c.code;
  ASSERT_EQ(Tracked::live, 1);
  Run("tracked = nil");
  env->CollectGarbage();
  env->Tick();
  EXPECT_EQ(Tracked::live, 0);  // the object box kept its reference until its own release
}

TEST_F(LuaTest, AHostValueReleasedByACallOfItsOwnFinaliserIsDeadNotFreedTwice) {
  Run(R"(
    tracked = CS.Test.Tracked(5)
    debug.getmetatable(tracked).__gc(tracked)
    debug.getmetatable(tracked).__gc(tracked)  -- already released: nothing happens
    record = CS.Test.Record()
    record.name = string.rep("n", 100)
    debug.getmetatable(record).__gc(record)
  )");
  env->Tick();
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_THAT(LuaErrorOf("return tracked.id"), HasSubstr("got released Test.Tracked"));
  EXPECT_THAT(LuaErrorOf("return record.name"), HasSubstr("got released Test.Record"));
  EXPECT_EQ(Eval<std::string>("tostring(tracked)"), "(released host value)");
  EXPECT_FALSE(Eval<bool>("tracked == CS.Test.Tracked(5)"));
  Run("tracked = nil  record = nil");
  env->CollectGarbage();  // the collector's own calls find them released
  env->Tick();
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(LuaTest, EveryMetamethodOfEveryTypeTakesEveryKindOfValueWithoutHarm) {
  const size_t calls = CallEveryMetamethod(*env, TestTypeSamples());
  EXPECT_GT(calls, 100000u) << calls;
  env->CollectGarbage();
  env->Tick();
  EXPECT_EQ(Eval<int>("CS.Test.Counter(4):Add(1)"), 5);  // the state still works
  env.reset();
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(LuaTest, EveryMemberOfEveryTypeTakesNilAndWrongValuesWithoutHarm) {
  const MemberFuzzCounts counts = CallEveryMember(*env, TestTypeSamples());
  EXPECT_GT(counts.calls, 2000u) << counts.calls;
  EXPECT_EQ(counts.skipped_methods, 0u);
  EXPECT_GT(counts.fitted_forms * 10, counts.forms * 9)
      << counts.fitted_forms << " of " << counts.forms << " forms given fitting arguments";
  env->CollectGarbage();
  env->Tick();
  EXPECT_EQ(Eval<int>("CS.Test.Counter(4):Add(1)"), 5);  // the state still works
  env.reset();
  EXPECT_EQ(Tracked::live, 0);
}

}  // namespace
}  // namespace scripting_test
