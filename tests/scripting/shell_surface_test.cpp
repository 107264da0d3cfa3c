// Every metamethod of every host type the shell registers, given every kind
// of value: a hostile script reaching them through debug.getmetatable gets
// Lua errors, never memory it should not touch.

#include <gmock/gmock.h>

#include "app/boot_scene.h"
#include "tests/scripting/metamethod_fuzz.h"
#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

class ShellSurfaceTest : public LuaTest {
 protected:
  void SetUp() override {
    app::RegisterLuaTypes();
    LuaTest::SetUp();
  }
};

TEST_F(ShellSurfaceTest, AnObjectFinaliserGivenAnEnumerationValueIsABadSelf) {
  EXPECT_THAT(LuaErrorOf("getmetatable(CS.Tavik.Net.HeaderCollection()).__gc("
                         "CS.ChannelAdResult.SUCCESS)"),
              HasSubstr("attempt to index a boolean value"));
  EXPECT_THAT(LuaErrorOf("debug.getmetatable(CS.Tavik.Net.HeaderCollection()).__gc("
                         "CS.ChannelAdResult.SUCCESS)"),
              HasSubstr("bad self for '__gc' of 'Tavik.Net.HeaderCollection' "
                        "(Tavik.Net.HeaderCollection expected, got ChannelAdResult)"));
}

TEST_F(ShellSurfaceTest, EveryMetamethodTakesEveryKindOfValueWithoutHarm) {
  const size_t calls = CallEveryMetamethod(
      *env, TestTypeSamples("CS.Tavik.Net.HeaderCollection(), CS.Tavik.Net.LuaRequest(), "
                            "CS.Tavik.Net.Header('a', 'b'), CS.ChannelAdResult.SUCCESS, "
                            "CS.CSMatchPatternInfo(), CS.Crypt, CS.GameCoreConfig, "
                            "CS.Tavik.Net.HeaderCollection():Names(), "
                            // Operands for the value operators, each of its own type.
                            "CS.Engine.Vector3(1, 2, 3), CS.Engine.Vector2(1, 2), "
                            "CS.Engine.Color(1, 0, 0), CS.Engine.AnimationCurve(), "));
  EXPECT_GT(calls, 100000u) << calls;
  env->CollectGarbage();
  env->Tick();
  EXPECT_EQ(Eval<int>("CS.Tavik.Net.HeaderCollection().Count"), 0);
}

}  // namespace
}  // namespace scripting_test
