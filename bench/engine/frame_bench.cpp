// One engine frame of 10,000 behaviours whose only moment is an empty
// per-frame one, against a plain loop making 10,000 virtual calls, in one
// run. Goal: the frame costs at most 1.5 times the plain loop, and a steady
// frame allocates nothing (every operator new of the binary is counted).
// A third loop makes one virtual call on each of the engine's behaviours: the
// frame against it is the engine's own cost, without the difference between
// small plain objects and behaviours spread over the heap with their scene
// objects.
//
// Unless told otherwise, both run 15 times, interleaved at random, and the
// ratio is that of their medians: one noisy stretch of a shared machine then
// sways neither side.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/bench_objects.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "tests/support/allocation_count.h"

namespace {

constexpr int kBehaviours = 10000;

double g_most_allocations_per_frame = -1;  // over every run

// The baseline: separate heap objects, like behaviours, one virtual call each.
void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<engine_bench::PlainObject>> objects;
  for (int i = 0; i < kBehaviours; ++i) objects.push_back(engine_bench::MakePlainObject());
  for (auto _ : state)
    for (auto& o : objects) o->OnFrame();
}

// An engine with kBehaviours behaviours, each on its own scene object, past
// their first frames and a collection of the dead.
class Scene {
 public:
  Scene()
      : folder_(std::filesystem::temp_directory_path() /
                ("m3bench-frame-" + std::to_string(::getpid()))),
        engine_(Options(folder_)) {
    for (int i = 0; i < kBehaviours; ++i)
      behaviours_.push_back(
          engine_.CreateObject("o")->AddComponent<engine_bench::EmptyFrameBehaviour>().get());
    for (int i = 0; i < 200; ++i) engine_.Step();
  }
  ~Scene() {
    engine_.Quit();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  engine::Engine& Engine() { return engine_; }
  const std::vector<engine_bench::EmptyFrameBehaviour*>& Behaviours() const { return behaviours_; }

 private:
  static engine::EngineOptions Options(const std::filesystem::path& folder) {
    engine::EngineOptions options;
    options.persistent_data_folder = folder;
    return options;
  }
  std::filesystem::path folder_;
  engine::Engine engine_;
  std::vector<engine_bench::EmptyFrameBehaviour*> behaviours_;
};

void BM_VirtualCallsOnBehaviours(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    for (auto* b : scene.Behaviours()) b->Touch();
}

void BM_EngineFrame(benchmark::State& state) {
  Scene scene;
  const int64_t before = testsupport::AllocationCount();
  for (auto _ : state) scene.Engine().Step();
  const double per_frame = static_cast<double>(testsupport::AllocationCount() - before) /
                           static_cast<double>(state.iterations());
  g_most_allocations_per_frame = std::max(g_most_allocations_per_frame, per_frame);
  state.counters["allocs_per_frame"] = per_frame;
}

BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualCallsOnBehaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(
      argc, argv,
      [](const benchsupport::RatioReporter& reporter) {
        const auto time = [&](const char* name) {
          return benchsupport::Time(reporter.Of(name).real_time_ns);
        };
        benchsupport::PrintRatio(
            "engine frame vs plain virtual calls (" + std::to_string(kBehaviours) + " each)",
            time("BM_EngineFrame"), time("BM_PlainVirtualCalls"), 1.5);
        benchsupport::PrintRatio("engine frame vs one virtual call on each behaviour",
                                 time("BM_EngineFrame"), time("BM_VirtualCallsOnBehaviours"));
        if (g_most_allocations_per_frame >= 0)
          benchsupport::PrintFigure("allocations per steady frame (most of any run)",
                                    benchsupport::Count(g_most_allocations_per_frame), 0);
      },
      {.repetitions = 15});
}
