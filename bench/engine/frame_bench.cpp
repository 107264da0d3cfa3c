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
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/bench_objects.h"
#include "engine/engine.h"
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
  const long before = testsupport::AllocationCount();
  for (auto _ : state) scene.Engine().Step();
  const double per_frame = static_cast<double>(testsupport::AllocationCount() - before) /
                           static_cast<double>(state.iterations());
  g_most_allocations_per_frame = std::max(g_most_allocations_per_frame, per_frame);
  state.counters["allocs_per_frame"] = per_frame;
}

BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualCallsOnBehaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Console output as usual; remembers each benchmark's median time per
// iteration (its only time, without repetitions).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && !(run.run_type == Run::RT_Iteration && run.repetitions <= 1)) continue;
      nanoseconds_[run.run_name.function_name] =
          run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  double Of(const std::string& name) const {
    auto it = nanoseconds_.find(name);
    return it == nanoseconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  const bool repetitions_given = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  });
  char repetitions[] = "--benchmark_repetitions=15";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  if (!repetitions_given) args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double plain = reporter.Of("BM_PlainVirtualCalls");
  const double on_behaviours = reporter.Of("BM_VirtualCallsOnBehaviours");
  const double frame = reporter.Of("BM_EngineFrame");
  if (plain > 0 && frame > 0)
    std::printf("engine frame / plain virtual calls (%d each): %.2f (goal <= 1.50: %s)\n",
                kBehaviours, frame / plain, frame / plain <= 1.5 ? "met" : "NOT MET");
  if (on_behaviours > 0 && frame > 0)
    std::printf("engine frame / one virtual call on each behaviour: %.2f\n", frame / on_behaviours);
  if (g_most_allocations_per_frame >= 0)
    std::printf("allocations per steady frame (most of any run): %.2f (goal 0: %s)\n",
                g_most_allocations_per_frame,
                g_most_allocations_per_frame == 0 ? "met" : "NOT MET");
  benchmark::Shutdown();
  return 0;
}
