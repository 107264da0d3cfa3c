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
#include "tests/support/temp_dir.h"

namespace packagestest {

class PackagesTest : public ::testing::Test {
 protected:
  PackagesTest() {
    luabridge::RegisterLuaTypes();
    luabridge::RegisterUIToolkitLuaTypes();
    packages::RegisterLuaTypes();
    engine::EngineOptions options;
    options.persistent_data_folder = folder_ / "data";
    options.resource_root = folder_ / "resources";
    engine_ = std::make_unique<engine::Engine>(options);
    env_ = std::make_unique<scripting::LuaEnvironment>();
  }
  ~PackagesTest() override {
    engine_.reset();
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

  testsupport::TempDir folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<scripting::LuaEnvironment> env_;
};

}  // namespace packagestest
