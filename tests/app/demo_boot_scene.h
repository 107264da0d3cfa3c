#pragma once
// The runner's boot scene on the demo build, built in process on a fresh
// data folder, for tests of what Lua and scene files see in it: every type
// and component kind registered as the runner registers them, the Lua
// environment made (the entry script not run).

#include <filesystem>
#include <memory>
#include <string>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "host/build_config.h"
#include "host/lua_manager.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"

namespace apptest {

class DemoBootScene {
 public:
  DemoBootScene() {
    host::BuildConfig::LoadFromBuildFolder(M3_DEMO_DIR);
    engine::EngineOptions options;
    options.persistent_data_folder = dir_ / "data";
    options.resource_root = std::filesystem::path(M3_DEMO_DIR) / "resources";
    engine_ = std::make_unique<engine::Engine>(options);
    app::BuildBootScene(*engine_, M3_DEMO_DIR);
  }
  ~DemoBootScene() {
    engine_.reset();
    host::BuildConfig::ResetToDefaults();
  }
  DemoBootScene(const DemoBootScene&) = delete;
  DemoBootScene& operator=(const DemoBootScene&) = delete;

  engine::Engine& Engine() { return *engine_; }
  // Ends the engine before the fixture does (its quit steps run then).
  void EndEngine() { engine_.reset(); }
  scripting::LuaEnvironment& Env() { return *host::LuaManager::Instance()->LuaEnvironment(); }
  std::string Eval(const std::string& code) { return testsupport::LuaText(Env(), code); }
  void Run(const std::string& code) { testsupport::RunLua(Env(), code); }

 private:
  testsupport::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace apptest
