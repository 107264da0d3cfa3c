#pragma once
// Console reporter that remembers each benchmark's time per iteration and
// byte rate, so a program can print ratios between benchmarks of one run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace host_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Figures {
    double real_time_ns = 0;  // per iteration
    double bytes_per_second = 0;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Figures f;
      f.real_time_ns = run.GetAdjustedRealTime();  // in the run's time unit
      if (run.time_unit == benchmark::kMicrosecond) f.real_time_ns *= 1e3;
      if (run.time_unit == benchmark::kMillisecond) f.real_time_ns *= 1e6;
      if (run.time_unit == benchmark::kSecond) f.real_time_ns *= 1e9;
      if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end())
        f.bytes_per_second = it->second.value;
      figures_[run.run_name.function_name] = f;
    }
  }

  // Figures of a benchmark by its registered name; zero when it did not run.
  Figures Of(const std::string& name) const {
    auto it = figures_.find(name);
    return it == figures_.end() ? Figures{} : it->second;
  }

 private:
  std::map<std::string, Figures> figures_;
};

}  // namespace host_bench
