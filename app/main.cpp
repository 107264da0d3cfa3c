// m3shell: loads a build folder and runs the shell on the headless engine.

#include <iostream>
#include <string>
#include <vector>

#include "app/boot_scene.h"
#include "app/run_options.h"
#include "boot/code_updater.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/game_core_config.h"

namespace {

constexpr const char* kUsage =
    "usage: m3shell --build DIR [--data DIR] [--frames N | --seconds S] [--fps F] [--fast]";

int Run(const app::RunOptions& options) {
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
  app::BuildBootScene(engine, options.build_folder);
  engine.Run({.frames = options.frames, .seconds = options.seconds});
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
