// What --watch costs a frame when nothing changed: the reloader's poll of 200
// loaded source modules (a stat of each file) on top of one engine frame of
// 100 Lua components with an Update, against that frame alone, in one run.
//
//   Frame           the baseline: one engine frame
//   FrameWithWatch  the watch's poll, then the same frame
//   Poll            the poll alone
//   PollAskingFiles the poll where the kernel cannot tell: a stat of each file

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/luabridge/lua_manager_scene.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "host/lua_manager.h"
#include "host/module_reloader.h"
#include "host/source_folder_loader.h"

namespace {

namespace fs = std::filesystem;
constexpr int kModules = 200;
constexpr int kComponents = 100;

// A source folder of kModules small class modules, made the Lua manager's
// code before the scene is built; returns the entry script, which requires
// them all and gives kComponents scene objects a component each.
const char* PrepareSourceFolder(const fs::path& folder) {
  fs::create_directories(folder / "game");
  for (int i = 1; i <= kModules; ++i) {
    std::ofstream file(folder / "game" / ("Module" + std::to_string(i) + ".lua"));
    file << "local M = {}\nM.__index = M\n";
    for (int f = 0; f < 10; ++f) file << "function M:F" << f << "() return " << f << " end\n";
    file << "function M:Update() self.n = self.n + 1 end\nreturn M\n";
  }
  host::LuaManager::UseSourceFolder(std::make_shared<host::SourceFolderLoader>(folder));
  return R"(
    modules = {}
    for i = 1, 200 do modules[i] = require("game.Module" .. i) end
    function CreateLuaComponent(sceneObject, class) return setmetatable({n = 0}, class) end
    function Populate()
      for i = 1, 100 do CS.Engine.SceneObject("o" .. i):AddLuaComponent(modules[i]) end
    end
  )";
}

fs::path SourceFolder() {
  return fs::temp_directory_path() / ("m3reload-bench-src-" + std::to_string(::getpid()));
}

struct Setup : luabridge_bench::LuaManagerScene {
  Setup() : LuaManagerScene("m3reload-bench", PrepareSourceFolder(SourceFolder())) {
    manager->LuaEnvironment()->GetFunction<void()>("Populate")();
    reloader = std::make_unique<host::ModuleReloader>(*manager->LuaEnvironment(),
                                                      *host::LuaManager::SourceFolder());
    engine->Step();  // the components start
    reloader->Poll();
    asking = std::make_unique<host::ModuleReloader>(*manager->LuaEnvironment(),
                                                    *host::LuaManager::SourceFolder(),
                                                    host::ChangeDetection::Polled);
    asking->Poll();
  }
  ~Setup() {
    reloader.reset();
    asking.reset();
    std::error_code ec;
    fs::remove_all(SourceFolder(), ec);
  }
  std::unique_ptr<host::ModuleReloader> reloader;
  std::unique_ptr<host::ModuleReloader> asking;
};

Setup& Shared() {
  static Setup* setup = new Setup;
  return *setup;
}

void Frame(benchmark::State& state) {
  auto& s = Shared();
  for (auto _ : state) s.engine->Step();
}

void FrameWithWatch(benchmark::State& state) {
  auto& s = Shared();
  for (auto _ : state) {
    auto outcome = s.reloader->Poll();
    benchmark::DoNotOptimize(outcome);
    s.engine->Step();
  }
}

void Poll(benchmark::State& state) {
  auto& s = Shared();
  for (auto _ : state) {
    auto outcome = s.reloader->Poll();
    benchmark::DoNotOptimize(outcome);
  }
}

void PollAskingFiles(benchmark::State& state) {
  auto& s = Shared();
  for (auto _ : state) {
    auto outcome = s.asking->Poll();
    benchmark::DoNotOptimize(outcome);
  }
}

BENCHMARK(Frame);
BENCHMARK(FrameWithWatch);
BENCHMARK(Poll);
BENCHMARK(PollAskingFiles);

void PrintRatios(const benchsupport::RatioReporter& medians) {
  using benchsupport::Time;
  const double frame = medians.Of("Frame").real_time_ns;
  const double watched = medians.Of("FrameWithWatch").real_time_ns;
  const double poll = medians.Of("Poll").real_time_ns;
  benchsupport::PrintHeading("--watch with nothing changed, " + std::to_string(kModules) +
                             " modules, a frame of " + std::to_string(kComponents) +
                             " Lua components");
  benchsupport::PrintRatio("frame with the watch's poll vs the frame", Time(watched), Time(frame),
                           1.5);
  benchsupport::PrintRatio("poll told by the kernel vs asking every file", Time(poll),
                           Time(medians.Of("PollAskingFiles").real_time_ns));
  benchsupport::PrintRatio("poll asking every file vs the frame",
                           Time(medians.Of("PollAskingFiles").real_time_ns), Time(frame));
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintRatios, {.repetitions = 7});
}
