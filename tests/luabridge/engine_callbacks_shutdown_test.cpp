// Lua functions handed to the engine's scene-loaded notification and to
// pending operations are let go of by the Lua manager's shutdown.

#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::LuaBridgeTest;

TEST_F(LuaBridgeTest, EngineCallbacksFromLuaAreReleasedBeforeTheEnvironmentGoes) {
  Boot();
  const size_t before = Env().HeldReferences();
  Lua(R"(
    local M = CS.Engine.SceneManager
    M.sceneLoaded:AddListener(function(scene, mode) end)
    local pending = M.LoadSceneAsync("Empty", CS.Engine.SceneLoadMode.Additive)
    pending.activateWhenLoaded = false
    pending.completed = function(op) end
    local request = CS.Engine.WebRequest.Get("file:///nowhere"):Send()
    request.completed = function(op) end
  )");
  engine_->Step();
  ASSERT_GE(Env().HeldReferences(), before + 2);

  engine::LogCapture log;
  engine_->Quit();
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_EQ(lua_manager_->LuaEnvironment(), nullptr);
}

}  // namespace
