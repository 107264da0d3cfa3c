// The --watch behaviour on a running engine with the Lua manager: it reloads
// before the frame's Lua runs, and never once the manager has shut down.

#include "app/module_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log.h"
#include "host/build_config.h"
#include "host/host_lua.h"
#include "host/lua_manager.h"
#include "host/source_folder_loader.h"
#include "luabridge/luabridge_lua.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_engine.h"

namespace {

namespace fs = std::filesystem;

class ModuleWatchTest : public ::testing::Test {
 protected:
  // The source folder is set on the class before any manager is created, and Greeting.lua is
  // written before that, so the entry script's require finds the module at once.
  void SetUp() override {
    engine::Log::SetConsole(false);
    host::BuildConfig::ResetToDefaults();
    host::RegisterLuaTypes();
    luabridge::RegisterLuaTypes();
    Write("Greeting.lua", "return {Text = function() return 'v1' end}");
    host::LuaManager::UseSourceFolder(std::make_shared<host::SourceFolderLoader>(source_.Path()));
    engine_.Restart();
    // As the runner does: the watch's object comes before the boot scene.
    engine_->CreateObject("Runner")->AddComponent<app::ModuleWatch>();
    engine_->CreateObject("Canvas");
    engine_->CreateObject("Reporter");
    // The entry script calls require once and keeps the result in a local. An edit can therefore
    // show up in Seen only if the reload reaches what the script already holds, not just what a
    // later require would return.
    manager_ = engine_->CreateObject(host::LuaManager::kObjectName)
                   ->AddComponent<host::LuaManager>(engine::TextAsset{"entry.lua", R"(
              local Greeting = require("Greeting")
              function LuaUpdate() Seen = Greeting.Text() end
            )"});
    manager_->ActiveLua();
  }
  void TearDown() override {
    // The test's own reference goes first, so that it does not keep the manager alive beyond the
    // engine. The source folder is static state and is cleared for the tests that follow.
    manager_.reset();
    engine_.Reset();
    host::LuaManager::UseSourceFolder(nullptr);
    engine::Log::SetConsole(true);
  }
  void Write(const std::string& name, const std::string& text) {
    // The trailing Lua comment carries a rising number, "--1" and then "--2", so each write
    // differs from the last even for equal text. The temporary stream closes at the end of the
    // statement, so the file is complete before the next Step.
    std::ofstream(source_.Path() / name, std::ios::trunc) << text << "\n--" << ++version_;
  }
  std::string Seen() { return manager_->LuaEnvironment()->GetGlobal<std::string>("Seen"); }

  testsupport::TempDir source_;
  testsupport::TempEngine engine_{std::nullopt};
  std::shared_ptr<host::LuaManager> manager_;
  int version_ = 0;
};

TEST_F(ModuleWatchTest, AnEditReachesTheSameFramesLua) {
  engine_->Step();
  EXPECT_EQ(Seen(), "v1");
  Write("Greeting.lua", "return {Text = function() return 'v2' end}");
  engine_->Step();
  EXPECT_EQ(Seen(), "v2");
}

TEST_F(ModuleWatchTest, NothingReloadsOnceTheLuaManagerHasShutDown) {
  engine_->Step();
  manager_->SetEnabled(false);  // the shutdown steps
  engine::LogCapture log;
  // The global is a second witness beside the log: merely running the new file would set it, even
  // if no reload line were written.
  Write("Greeting.lua", "Reloaded = true return {Text = function() return 'v2' end}");
  engine_->Step();
  EXPECT_FALSE(log.Contains("reload:"));
  EXPECT_EQ(testsupport::LuaText(*manager_->LuaEnvironment(), "Reloaded"), "nil");
}

}  // namespace
