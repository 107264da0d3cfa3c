#pragma once
// An engine on a virtual clock (60 frames a second) with a Lua environment
// that knows the packages' types, as the app registers them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "luabridge/engine_lua.h"
#include "luabridge/luabridge_lua.h"
#include "packages/packages_lua.h"
#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_engine.h"

namespace packagestest {

class PackagesTest : public ::testing::Test {
 protected:
  PackagesTest() {
    luabridge::RegisterLuaTypes();
    luabridge::RegisterUIToolkitLuaTypes();
    packages::RegisterLuaTypes();
    engine_.Restart();
    env_ = std::make_unique<scripting::LuaEnvironment>();
  }
  ~PackagesTest() override {
    engine_.Reset();
    env_.reset();
  }

  void Run(const std::string& code) { testsupport::RunLua(*env_, code); }
  std::string Text(const std::string& code) { return testsupport::LuaText(*env_, code); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Step();
  }
  // Quits the engine, then disposes of the environment: throws when a
  // component still holds a Lua reference.
  void QuitAndDispose() {
    Run("__result = nil");
    engine_->Quit();
    env_->Dispose();
  }

  testsupport::TempEngine engine_{std::nullopt};
  std::unique_ptr<scripting::LuaEnvironment> env_;
};

}  // namespace packagestest
