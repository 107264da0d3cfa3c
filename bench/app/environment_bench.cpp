// Creating the shell's Lua environment, with every host type the app
// registers, against creating a bare Lua state with the standard libraries:
// time, and memory held once created (Lua's own plus the host's heap).

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <optional>

#include "app/boot_scene.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "scripting/lua_environment.h"
#include "tests/support/allocation_count.h"

namespace {

// The registry is built once per process, before any environment.
int64_t registry_bytes = 0;

// Collects first, so that garbage left by creating the state is not counted as memory held. Lua
// reports its size in two parts, whole KiB and the remaining bytes: 3 and 100 give 3 * 1024 + 100
// = 3172.
size_t LuaBytes(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT);
  return static_cast<size_t>(lua_gc(L, LUA_GCCOUNT)) * 1024 +
         static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB));
}

lua_State* NewBareState() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  return L;
}

void BM_BareState(benchmark::State& state) {
  // Closing the state is timed together with creating it, as the environment's destruction is in
  // the other benchmark.
  for (auto _ : state) {
    lua_State* L = NewBareState();
    benchmark::DoNotOptimize(L);
    lua_close(L);
  }
  // A separate state for the memory figure, so that the collection is not part of the timing.
  lua_State* L = NewBareState();
  state.counters["bytes"] = static_cast<double>(LuaBytes(L));
  lua_close(L);
}
BENCHMARK(BM_BareState);

void BM_ShellEnvironment(benchmark::State& state) {
  for (auto _ : state) {
    scripting::LuaEnvironment env;
    benchmark::DoNotOptimize(env.State());
  }
  const int64_t heap_before = testsupport::HeapInUse();
  std::optional<scripting::LuaEnvironment> env;
  env.emplace();
  // Taken before LuaBytes runs its collection, so the host figure shows the heap as creation left
  // it.
  const int64_t host_bytes = testsupport::HeapInUse() - heap_before;
  state.counters["bytes"] = static_cast<double>(LuaBytes(env->State()) + host_bytes);
}
BENCHMARK(BM_ShellEnvironment);

}  // namespace

int main(int argc, char** argv) {
  const int64_t before = testsupport::HeapInUse();
  // Registering before the benchmarks keeps its time and memory out of both sides of the
  // comparison; the difference in heap use is printed as a figure of its own.
  app::RegisterLuaTypes();
  registry_bytes = testsupport::HeapInUse() - before;
  return benchsupport::RunBenchmarks(
      argc, argv,
      [](const benchsupport::RatioReporter& r) {
        // A filter on the command line can leave either benchmark out, and then there is no ratio
        // to print.
        if (!r.Ran("BM_BareState") || !r.Ran("BM_ShellEnvironment")) return;
        const auto bare = r.Of("BM_BareState");
        const auto shell = r.Of("BM_ShellEnvironment");
        benchsupport::PrintHeading(
            "Lua environment with the whole surface vs a bare state with the standard libraries");
        benchsupport::PrintRatio("time", benchsupport::Time(shell.real_time_ns),
                                 benchsupport::Time(bare.real_time_ns), 3);
        benchsupport::PrintRatio("memory", benchsupport::Bytes(shell.Counter("bytes")),
                                 benchsupport::Bytes(bare.Counter("bytes")), 2);
        benchsupport::PrintFigure("the registry of every type, built once per process",
                                  benchsupport::Bytes(static_cast<double>(registry_bytes)));
      },
      {.repetitions = 5});
}
