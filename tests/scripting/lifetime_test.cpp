// Host objects held by Lua, the release queue, references and dispose.

#include <gmock/gmock.h>

#include <string>
#include <thread>

#include "engine/log.h"

#include "tests/scripting/test_types.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

TEST_F(LuaTest, LuaKeepsAHostObjectAliveUntilTheTickAfterCollection) {
  auto object = std::make_shared<Tracked>(7);
  std::weak_ptr<Tracked> watch = object;
  env->SetGlobal("held", object);
  object.reset();  // C++ lets go; Lua still holds it
  env->CollectGarbage();
  env->Tick();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(Eval<int>("held.id"), 7);

  Run("held = nil  __result = nil");
  Tracked::in_gc = true;
  env->CollectGarbage();
  Tracked::in_gc = false;
  EXPECT_FALSE(watch.expired());  // collected, but only queued
  EXPECT_EQ(env->PendingReleases(), 1u);
  EXPECT_EQ(Tracked::destroyed_during_gc, 0);
  env->Tick();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(env->PendingReleases(), 0u);
}

TEST_F(LuaTest, ObjectsCreatedInLuaAreReleasedAtTickAndOnClose) {
  Run("for i = 1, 50 do CS.Test.Tracked(i) end  kept = CS.Test.Tracked(99)");
  EXPECT_EQ(Tracked::live, 51);
  Tracked::in_gc = true;
  env->CollectGarbage();
  Tracked::in_gc = false;
  EXPECT_EQ(Tracked::live, 51);
  env->Tick();
  EXPECT_EQ(Tracked::live, 1);
  env.reset();  // closing the state releases what Lua still held
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(Tracked::destroyed_during_gc, 0);
}

TEST_F(LuaTest, ObjectSharedByHostAndLuaSurvivesLuaDroppingIt) {
  Run("CS.Test.Counter.Instance = CS.Test.Counter(3)  CS.Test.Counter.Instance:Add(1)");
  env->CollectGarbage();
  env->Tick();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->value, 4);
  // Pushed again, it is the same object for Lua too.
  EXPECT_TRUE(Eval<bool>("CS.Test.Counter.Instance.Value == 4"));
}

TEST_F(LuaTest, DisposeIsRefusedWhileAFunctionReferenceIsHeld) {
  Run("function LuaUpdate() end  t = {}");
  auto update = env->GetFunction<void()>("LuaUpdate");
  auto table = env->GetGlobal<scripting::LuaTable>("t");
  EXPECT_EQ(env->HeldReferences(), 2u);
  EXPECT_THROW(env->Dispose(), scripting::ScriptError);
  EXPECT_FALSE(env->IsDisposed());
  update();  // still usable after the refusal
  update.Reset();
  try {
    env->Dispose();
    FAIL() << "the table reference should block dispose";
  } catch (const scripting::ScriptError& e) {
    EXPECT_THAT(e.what(), HasSubstr("1 references"));
  }
  table.Reset();
  env->Dispose();
  EXPECT_TRUE(env->IsDisposed());
  env->Dispose();  // twice is harmless
  EXPECT_THROW(env->DoString("x = 1", "late"), scripting::ScriptError);
}

TEST_F(LuaTest, DisposeIsRefusedWhileLuaCodeIsRunning) {
  hook = [this] { env->Dispose(); };
  EXPECT_THAT(LuaErrorOf("CS.Globals.RunHook()"), HasSubstr("while Lua code is running"));
  EXPECT_FALSE(env->IsDisposed());
  EXPECT_EQ(Eval<int>("CS.Globals.Twice(21)"), 42);
  hook = nullptr;
  env->Dispose();
  EXPECT_TRUE(env->IsDisposed());
}

TEST_F(LuaTest, EnvironmentDestroyedUnderRunningLuaCodeLeavesItsStateOpen) {
  engine::LogCapture capture;
  Run("function f() CS.Globals.RunHook()  local t = {}  for i = 1, 100 do t[i] = {i} end  "
      "return #t end");
  auto f = env->GetFunction<int()>("f");
  hook = [this] { env.reset(); };
  EXPECT_EQ(f(), 100);  // the Lua code went on after its environment was destroyed
  EXPECT_THAT(capture.Errors(), testing::Contains(HasSubstr("left open")));
  hook = nullptr;
  f.Reset();
}

TEST_F(LuaTest, CallbacksStoredInHostObjectsCountAsHeld) {
  Run("c = CS.Test.Counter()  c:Keep(function(v) return v * 3 end)");
  EXPECT_EQ(env->HeldReferences(), 1u);
  Run("CS.Test.Counter.Instance = c");
  EXPECT_EQ(instance->stored(5), 15);
  EXPECT_THROW(env->Dispose(), scripting::ScriptError);
  instance->stored.Reset();
  instance.reset();
  env->Dispose();  // Lua's copy of the counter goes with the state
}

TEST_F(LuaTest, ReferencesOutlivingAClosedEnvironmentAreDeadNotDangling) {
  Run("function f() return 1 end");
  auto f = env->GetFunction<int()>("f");
  env.reset();  // destroyed without dispose: the state closes anyway
  EXPECT_THROW(f(), scripting::ScriptError);
  f.Reset();  // and letting go is still safe
}

TEST_F(LuaTest, ReferenceDroppedOnAnotherThreadIsReleasedAtTheNextTick) {
  Run("function done() end");
  auto done = env->GetFunction<void()>("done");
  std::thread worker([fn = std::move(done)]() mutable { fn.Reset(); });
  worker.join();
  EXPECT_EQ(env->HeldReferences(), 1u);  // the worker did not touch the state
  env->Tick();
  EXPECT_EQ(env->HeldReferences(), 0u);
  Run("collectgarbage()");
  env->Dispose();
}

TEST_F(LuaTest, ReferencesBelongToTheirEnvironment) {
  Run("t = {}");
  auto table = env->GetGlobal<scripting::LuaTable>("t");
  scripting::LuaEnvironment other;
  other.DoString("function take(t) return t end", "other");
  auto take = other.GetFunction<scripting::LuaTable(scripting::LuaTable)>("take");
  EXPECT_THROW(take(table), scripting::ScriptError);
}

TEST_F(LuaTest, CollectorKeepsPaceWithHostMemoryBehindBoxes) {
  // Lists of 160 KB each behind boxes of a few dozen bytes, dropped as soon as
  // they are made: told of the host memory, the collector finds nearly all of
  // them dead while the loop still runs, with no explicit collection.
  constexpr int kLists = 200;
  Run("for i = 1, " + std::to_string(kLists) + " do local l = CS.Test.Counter.Squares(40000) end");
  EXPECT_GT(env->PendingReleases(), size_t{kLists} * 9 / 10) << env->PendingReleases();
  env->Tick();
  // With the collector stopped by Lua code, the layer does not restart it.
  Run("collectgarbage('stop')  for i = 1, 20 do local l = CS.Test.Counter.Squares(40000) end");
  EXPECT_EQ(env->PendingReleases(), 0u);
  EXPECT_FALSE(Eval<bool>("collectgarbage('isrunning')"));
  Run("collectgarbage('restart')");
}

// A destroyed object stays a valid reference: the members of the type that
// declared DestroyedWhen still serve it, every use as a derived type is a
// Lua error, and the host is not called.
TEST_F(LuaTest, ADestroyedObjectServesOnlyTheMembersOfTheTypeThatDeclaredIt) {
  Run(R"(
    a, b = CS.Test.Jar(), CS.Test.Jar()
    CS.Test.Vessel.Empty(a)
  )");
  EXPECT_TRUE(Eval<bool>("a:IsEmptied()"));
  EXPECT_EQ(Eval<std::string>("a.label"), "vessel");
  Run("a.label = 'old jar'");
  EXPECT_EQ(Eval<std::string>("a.label"), "old jar");
  EXPECT_EQ(Eval<bool>("a == a"), true);
  for (const char* use :
       {"return a.Contents", "return a.contents", "a.contents = 1", "a:PourInto(b)",
        "b:PourInto(a)", "CS.Test.Jar.Weigh(a)", "CS.Test.Jar.WeighAll({b, a})"}) {
    SCOPED_TRACE(use);
    EXPECT_NE(LuaErrorOf(use).find("this Test.Jar was destroyed"), std::string::npos)
        << LuaErrorOf(use);
  }
  EXPECT_EQ(Eval<int>("b.Contents"), 5) << "the host was not called";
  EXPECT_EQ(Eval<int>("CS.Test.Jar.WeighAll({b, b})"), 10);
}

TEST_F(LuaTest, ValueRecordsCollectedByLuaAreReleasedAtTick) {
  Run("for i = 1, 20 do local r = CS.Test.Record(); r.name = string.rep('n', 100) end");
  env->CollectGarbage();
  EXPECT_EQ(env->PendingReleases(), 20u);
  env->Tick();
  EXPECT_EQ(env->PendingReleases(), 0u);
}

}  // namespace
}  // namespace scripting_test
