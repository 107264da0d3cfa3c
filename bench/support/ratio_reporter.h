#pragma once
// The benchmarks' console reporter and runner: the reporter prints as usual
// and keeps each benchmark's figures, so a program can print ratios between
// benchmarks of one run (through bench/support/ratio_printer.h). With
// repetitions it keeps the median, and the best run; without, the one run.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Figures {
    double real_time_ns = 0;  // per iteration
    double bytes_per_second = 0;
    std::map<std::string, double> counters;

    double Counter(const std::string& name) const {
      auto it = counters.find(name);
      return it == counters.end() ? 0 : it->second;
    }
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      const std::string name = NameOf(run);
      const Figures f = FiguresOf(run);
      if (!median) {
        auto best = best_.find(name);
        if (best == best_.end() || f.real_time_ns < best->second.real_time_ns) best_[name] = f;
        if (medians_.count(name)) continue;
      }
      if (median) medians_.insert(name);
      figures_[name] = f;
    }
  }

  // By registered name, with "/" and the arguments for a benchmark that has
  // them ("BM_Find/3"); zero figures for one that did not run.
  Figures Of(const std::string& name) const {
    auto it = figures_.find(name);
    return it == figures_.end() ? Figures{} : it->second;
  }
  // Of the repetitions, the one with the least time per iteration (for a fixed
  // amount of work, the highest byte rate). Repetitions hidden behind their
  // aggregates (RunOptions::repetitions hides them) are not seen; then the median.
  Figures Best(const std::string& name) const {
    auto it = best_.find(name);
    return it == best_.end() ? Of(name) : it->second;
  }
  bool Ran(const std::string& name) const { return figures_.count(name) != 0; }
  // Every benchmark that ran, by name in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : figures_) names.push_back(entry.first);
    return names;
  }

 private:
  static Figures FiguresOf(const Run& run) {
    Figures f;
    f.real_time_ns =
        run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    for (const auto& [counter, value] : run.counters) f.counters[counter] = value.value;
    f.bytes_per_second = f.Counter("bytes_per_second");
    return f;
  }

  static std::string NameOf(const Run& run) {
    const auto& n = run.run_name;
    return n.args.empty() ? n.function_name : n.function_name + "/" + n.args;
  }

  std::map<std::string, Figures> figures_;
  std::map<std::string, Figures> best_;
  std::set<std::string> medians_;
};

struct RunOptions {
  // Above 1: every benchmark repeats that often and only the aggregates are
  // shown (the reporter keeps the medians).
  int repetitions = 1;
  // The benchmarks, and their repetitions, run in random order, so that a
  // shared machine's noise falls on every side alike. Always on with
  // `repetitions` above 1; on its own for benchmarks that set their own.
  bool interleave = false;
};

// Runs the registered benchmarks, then `report` with their figures; returns
// the exit status. Flags on the command line come after those of `options`
// and win.
inline int RunBenchmarks(int argc, char** argv,
                         const std::function<void(const RatioReporter&)>& report,
                         RunOptions options = {}) {
  std::vector<char*> args{argv[0]};
  std::vector<std::string> defaults;
  if (options.repetitions > 1)
    defaults = {"--benchmark_repetitions=" + std::to_string(options.repetitions),
                "--benchmark_display_aggregates_only=true"};
  if (options.repetitions > 1 || options.interleave)
    defaults.push_back("--benchmark_enable_random_interleaving=true");
  for (auto& flag : defaults) args.push_back(flag.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
