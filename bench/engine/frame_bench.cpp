// One engine frame of 10,000 behaviours whose only moment is an empty
// per-frame one, against a plain loop making 10,000 virtual calls, in one
// run. Goal: the frame costs at most 1.5 times the plain loop, and a steady
// frame allocates nothing (every operator new of the binary is counted).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/plain_objects.h"
#include "bench/host/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/support/allocation_count.h"

namespace {

constexpr int kBehaviours = 10000;

struct EmptyFrame : engine::Behaviour {
  void OnFrame() override {}
};

double g_allocations_per_frame = -1;

// The baseline: separate heap objects, like behaviours, one virtual call each.
void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<engine_bench::PlainObject>> objects;
  for (int i = 0; i < kBehaviours; ++i) objects.push_back(engine_bench::MakePlainObject());
  for (auto _ : state)
    for (auto& o : objects) o->OnFrame();
}

void BM_EngineFrame(benchmark::State& state) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("m3bench-frame-" + std::to_string(::getpid()));
  {
    engine::EngineOptions options;
    options.persistent_data_folder = folder;
    engine::Engine engine(options);
    for (int i = 0; i < kBehaviours; ++i) engine.CreateObject("o")->AddComponent<EmptyFrame>();
    for (int i = 0; i < 200; ++i) engine.Step();  // first frames, a collection of the dead

    const long before = testsupport::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
      engine.Step();
      ++frames;
    }
    g_allocations_per_frame =
        static_cast<double>(testsupport::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = g_allocations_per_frame;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  host_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double plain = reporter.Of("BM_PlainVirtualCalls").real_time_ns;
  const double frame = reporter.Of("BM_EngineFrame").real_time_ns;
  if (plain > 0 && frame > 0)
    std::printf("engine frame / plain virtual calls (%d each): %.2f (goal <= 1.50)\n", kBehaviours,
                frame / plain);
  if (g_allocations_per_frame >= 0)
    std::printf("allocations per steady frame: %.2f (goal 0)\n", g_allocations_per_frame);
  benchmark::Shutdown();
  return 0;
}
