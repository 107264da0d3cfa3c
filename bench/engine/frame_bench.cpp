// One engine frame of 10,000 behaviours whose only moment is an empty
// per-frame one, against a plain loop making 10,000 virtual calls, in one
// run. Goal: the frame costs at most 1.5 times the plain loop, and a steady
// frame allocates nothing (every operator new of the binary is counted).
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

#include "bench/engine/plain_objects.h"
#include "engine/engine.h"
#include "tests/support/allocation_count.h"

namespace {

constexpr int kBehaviours = 10000;

struct EmptyFrame : engine::Behaviour {
  void OnFrame() override {}
};

double g_most_allocations_per_frame = -1;  // over every run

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
    for (auto _ : state) engine.Step();
    const double per_frame = static_cast<double>(testsupport::AllocationCount() - before) /
                             static_cast<double>(state.iterations());
    g_most_allocations_per_frame = std::max(g_most_allocations_per_frame, per_frame);
    state.counters["allocs_per_frame"] = per_frame;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);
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
  const double frame = reporter.Of("BM_EngineFrame");
  if (plain > 0 && frame > 0)
    std::printf("engine frame / plain virtual calls (%d each): %.2f (goal <= 1.50: %s)\n",
                kBehaviours, frame / plain, frame / plain <= 1.5 ? "met" : "NOT MET");
  if (g_most_allocations_per_frame >= 0)
    std::printf("allocations per steady frame (most of any run): %.2f (goal 0: %s)\n",
                g_most_allocations_per_frame,
                g_most_allocations_per_frame == 0 ? "met" : "NOT MET");
  benchmark::Shutdown();
  return 0;
}
