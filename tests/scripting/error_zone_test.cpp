// Error reports of failed calls are built inside the zone, where a memory
// error ends the process instead of jumping over the C++ frames (and catch
// handlers) that build them.

#include <gmock/gmock.h>

#include "tests/scripting/test_types.h"

namespace scripting_test {

// A parameter type whose name, asked for only when an error message is being
// built, records the zone of the state at that moment.
struct ZoneProbe {};
inline lua_State* probe_state = nullptr;
inline int zone_seen = -1;

}  // namespace scripting_test

template <>
struct scripting::Convert<scripting_test::ZoneProbe> {
  static bool Fits(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static scripting_test::ZoneProbe Get(lua_State*, int) { return {}; }
  static void Push(lua_State* L, scripting_test::ZoneProbe) { lua_pushboolean(L, 1); }
  static std::string Name() {
    scripting_test::zone_seen = scripting::detail::CoreOf(scripting_test::probe_state)->zone;
    return "probe";
  }
};

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

class ErrorZoneTest : public LuaTest {
 protected:
  void SetUp() override {
    scripting::RegisterStaticClass("Test.Probe", [](scripting::StaticClassBuilder& t) {
      t.StaticMethod("One", [](ZoneProbe) {});
      t.StaticMethod("Two", [](ZoneProbe) {});
      t.StaticMethod("Two", [](ZoneProbe, int) {});
    });
    LuaTest::SetUp();
    probe_state = env->State();
  }
};

TEST_F(ErrorZoneTest, FailedCallsBuildTheirMessageInsideTheZone) {
  struct Case {
    const char* call;
    const char* expected;
  };
  const Case cases[] = {
      {"CS.Test.Probe.One()", "no form of 'Test.Probe.One' takes ()"},      // one form, arity
      {"CS.Test.Probe.One(1)", "bad argument #1 to 'Test.Probe.One'"},      // one form, type
      {"CS.Test.Probe.Two(1, 2, 3)", "no form of 'Test.Probe.Two' takes"},  // several forms
  };
  for (const Case& c : cases) {
    zone_seen = -1;
    EXPECT_THAT(LuaErrorOf(c.call), HasSubstr(c.expected)) << c.call;
    EXPECT_GT(zone_seen, 0) << c.call;
  }
}

}  // namespace
}  // namespace scripting_test
