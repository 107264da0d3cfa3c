// The Lua manager's shutdown resets the library after "LuaDestroy" and before
// the environment is disposed.

#include <gtest/gtest.h>

#include "host/host_lua.h"
#include "host/lua_manager.h"
#include "luabridge/luabridge_lua.h"
#include "tests/support/lua_eval.h"
#include "tests/tween/tween_fixture.h"
#include "tween/tween_lua.h"

namespace tween_test {
namespace {

// Runs an entry script that leaves a tween and a sequence playing, then takes the Lua manager down
// and checks what the tween library still holds. SetUp registers the Lua types and creates the
// manager with the script. The tests then disable the manager, quit the engine, or start a new
// tween after the reset. The script's "seen" table records which callbacks ran and is read back
// through Seen.
class ShutdownTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    host::RegisterLuaTypes();
    luabridge::RegisterLuaTypes();
    tweening::RegisterLuaTypes();
    host::LuaManager::SetHooks({});
    engine_->CreateObject("Canvas");
    engine_->CreateObject("Reporter");
    // The tween lasts 10 seconds and the sequence waits 20, so both are still alive when the tests
    // shut down after a few frames.
    manager = engine_->CreateObject(host::LuaManager::kObjectName)
                  ->AddComponent<host::LuaManager>(engine::TextAsset{"entry.lua", R"(
      seen = {}
      local function note(text) seen[#seen + 1] = text end
      x = 0
      CS.Tweening.Tweens.To(function() return x end, function(v) x = v end, 1, 10)
        :WhenKilled(function() note("killed") end)
        :WhenCompleted(function() note("completed") end)
      local s = CS.Tweening.Tweens.Sequence()
      s:ThenCall(function() note("called") end):ThenWait(20)
      function LuaDestroy()
        note("LuaDestroy sees " .. CS.Tweening.Tweens.TotalCount .. " tweens")
      end
    )"});
    manager->ActiveLua();
  }
  // Needs a live environment, so it has to be called before the manager's object is destroyed.
  std::string Seen() {
    return testsupport::EvalLua<std::string>(*manager->LuaEnvironment(),
                                             "table.concat(seen, ', ')");
  }
  std::shared_ptr<host::LuaManager> manager;
};

TEST_F(ShutdownTest, TweensAliveAtShutdownAreKilledAndReleasedBeforeDisposal) {
  Frames(5);
  ASSERT_NE(engine_->Find(tweening::Tweens::kObjectName), nullptr);
  // The script hands over five functions: getter, setter, two tween callbacks and the sequence's
  // callback.
  EXPECT_GT(manager->LuaEnvironment()->HeldReferences(), 4u);

  // Disabling leaves the environment in place, so the script's record and the reference count can
  // still be read.
  manager->SetEnabled(false);
  EXPECT_EQ(Seen(), "called, LuaDestroy sees 2 tweens") << "no callback runs in the reset";
  EXPECT_EQ(tweening::Tweens::TotalCount(), 0);
  EXPECT_EQ(manager->LuaEnvironment()->HeldReferences(), 0u);
  EXPECT_EQ(engine_->Find(tweening::Tweens::kObjectName), nullptr)
      << "the library's own scene object is gone";

  engine::LogCapture log;
  engine_->Destroy(manager->Owner());
  EXPECT_EQ(manager->LuaEnvironment(), nullptr);
  // The message is evaluated only if the check fails, so the first error is read only when there
  // is one.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

TEST_F(ShutdownTest, QuitWithTweensPlayingShutsDownCleanly) {
  Frames(3);
  engine::LogCapture log;
  engine_->Quit();
  EXPECT_EQ(manager->LuaEnvironment(), nullptr);
  EXPECT_EQ(tweening::Tweens::TotalCount(), 0);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

TEST_F(ShutdownTest, TweensMadeAfterTheResetPlayOnANewDriver) {
  manager->SetEnabled(false);
  float value = 0;
  tweening::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 0.5);
  Frames(30);
  EXPECT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace tween_test
