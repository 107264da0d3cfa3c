// m3shell: loads a build folder and runs the shell on the headless engine.
//
// Exit status: 0 when the run ends normally (the app quit, or the frame or
// time limit was reached), 1 when it ends by an error (start-up failed, or Lua
// ran past the limit and was interrupted), 2 on bad arguments or a missing
// build folder.

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/boot_scene.h"
#include "app/run_options.h"
#include "boot/code_updater.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/game_core_config.h"
#include "host/lua_manager.h"
#include "scripting/interrupt.h"

namespace {

constexpr const char* kUsage =
    "usage: m3shell --build DIR [--data DIR] [--frames N | --seconds S] [--fps F] [--fast]";

// With a limit, Lua code still running at the interrupt deadline (see
// InterruptDeadline) is interrupted; the run then quits and fails.
class LimitWatch {
 public:
  explicit LimitWatch(const app::RunOptions& options)
      : start_(std::chrono::steady_clock::now()), deadline_(app::InterruptDeadline(options)) {}

  void Arm(host::LuaManager& manager, engine::Engine& engine) {
    if (!deadline_ || !manager.LuaEnvironment()) return;
    scripting::SetInterrupt(
        *manager.LuaEnvironment(),
        [this, &engine] {
          if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() <
              *deadline_)
            return false;
          interrupted_ = true;
          engine.RequestQuit();
          return true;
        },
        "Lua interrupted: the run is past its limit");
  }

  bool Interrupted() const { return interrupted_; }

 private:
  std::chrono::steady_clock::time_point start_;
  std::optional<double> deadline_;
  bool interrupted_ = false;
};

int Run(const app::RunOptions& options) {
  LimitWatch watch(options);
  // The build's configuration comes first: it holds the cipher key and the
  // application id that names the default data folder.
  host::BuildConfig::LoadFromBuildFolder(options.build_folder);
  engine::EngineOptions engine_options;
  engine_options.persistent_data_folder =
      options.data_folder.value_or(app::DefaultDataFolder(host::GameCoreConfig::GetAppId()));
  engine_options.resource_root = options.build_folder / "resources";
  engine_options.streaming_root = options.build_folder / "streaming";
  engine_options.clock_mode =
      options.fast ? engine::ClockMode::Virtual : engine::ClockMode::RealTime;
  engine_options.target_fps = options.fps;

  engine::Engine engine(engine_options);
  app::BuildBootScene(engine, options.build_folder,
                      [&](host::LuaManager& manager) { watch.Arm(manager, engine); });
  engine.Run({.frames = options.frames, .seconds = options.seconds});
  if (watch.Interrupted()) {
    engine::Log::Error("m3shell: Lua was interrupted: it was still running past the run's limit");
    return 1;
  }
  // A Lua game that could not start is a failed run.
  return boot::CodeUpdater::StartUpFailed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::RunOptions options;
  try {
    options = app::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "m3shell: " << e.what() << "\n" << kUsage << "\n";
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.build_folder, ec)) {
    std::cerr << "m3shell: build folder " << options.build_folder << " does not exist\n";
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("m3shell: ") + e.what());
    return 1;
  }
}
