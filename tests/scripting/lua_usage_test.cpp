// What Lua costs: time in calls into Lua, memory, completed collections.

#include "scripting/lua_usage.h"

#include <gtest/gtest.h>

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

TEST_F(LuaTest, UsageIsCountedOnlyOnceStarted) {
  Run("function Spin(n) local s = 0 for i = 1, n do s = s + i end return s end");
  auto spin = env->GetFunction<int64_t(int)>("Spin");
  spin(200000);
  scripting::LuaUsage before = scripting::ReadLuaUsage(*env);
  EXPECT_EQ(before.seconds_in_lua, 0);
  EXPECT_EQ(before.collections, 0u);
  EXPECT_GT(before.memory_bytes, 1000u) << "memory is there whether counted or not";

  scripting::StartLuaUsageCount(*env);
  spin(200000);
  const double once = scripting::ReadLuaUsage(*env).seconds_in_lua;
  EXPECT_GT(once, 0);
  // A call from Lua into the host and back into Lua is inside the outer
  // call: counted once, not twice.
  Run("function Outer() return Spin(200000) end");
  env->GetFunction<int64_t()>("Outer")();
  EXPECT_GT(scripting::ReadLuaUsage(*env).seconds_in_lua, once);
  scripting::StartLuaUsageCount(*env);  // again: nothing restarts
  EXPECT_GT(scripting::ReadLuaUsage(*env).seconds_in_lua, once);
  spin.Reset();
}

TEST_F(LuaTest, CompletedCollectionsAreCounted) {
  scripting::StartLuaUsageCount(*env);
  EXPECT_EQ(scripting::ReadLuaUsage(*env).collections, 0u);
  Run("collectgarbage() collectgarbage() collectgarbage()");
  EXPECT_EQ(scripting::ReadLuaUsage(*env).collections, 3u);
  // Steps of the incremental collector count when their cycle completes.
  Run("for i = 1, 200000 do local t = {i} end");
  EXPECT_GT(scripting::ReadLuaUsage(*env).collections, 3u);
}

}  // namespace
}  // namespace scripting_test
