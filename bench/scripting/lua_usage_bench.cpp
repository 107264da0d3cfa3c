// What --stats costs a call into Lua: the same small Lua function called
// from the host in an environment that counts the time in Lua and in one
// that does not. Reported as time(counted) / time(uncounted).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "scripting/lua_usage.h"
#include "scripting/scripting.h"

namespace {

std::unique_ptr<scripting::LuaEnvironment> MakeEnvironment(bool counted) {
  auto env = std::make_unique<scripting::LuaEnvironment>();
  env->DoString("function Step(v) return v + 1 end", "bench");
  if (counted) scripting::StartLuaUsageCount(*env);
  return env;
}

void CallStep(benchmark::State& state, bool counted) {
  const auto env = MakeEnvironment(counted);
  auto step = env->GetFunction<int(int)>("Step");
  int v = 0;
  for (auto _ : state) {
    v = step(v);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
  step.Reset();
}

void LuaCall_counted(benchmark::State& state) {
  CallStep(state, true);
}
void LuaCall_uncounted(benchmark::State& state) {
  CallStep(state, false);
}
BENCHMARK(LuaCall_counted);
BENCHMARK(LuaCall_uncounted);

void PrintRatio(const benchsupport::RatioReporter& reporter) {
  benchsupport::PrintHeading("a call into Lua, time counted vs not");
  benchsupport::PrintRatio("LuaCall",
                           benchsupport::Time(reporter.Of("LuaCall_counted").real_time_ns),
                           benchsupport::Time(reporter.Of("LuaCall_uncounted").real_time_ns));
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintRatio);
}
