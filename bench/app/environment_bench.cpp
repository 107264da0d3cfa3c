// Creating the shell's Lua environment, with every host type the app
// registers, against creating a bare Lua state with the standard libraries:
// time, and memory held once created (Lua's own plus the host's heap).

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdio>
#include <optional>

#include "app/boot_scene.h"
#include "bench/support/ratio_reporter.h"
#include "scripting/lua_environment.h"
#include "tests/support/allocation_count.h"

namespace {

// The registry is built once per process, before any environment.
int64_t registry_bytes = 0;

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
  for (auto _ : state) {
    lua_State* L = NewBareState();
    benchmark::DoNotOptimize(L);
    lua_close(L);
  }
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
  const int64_t host_bytes = testsupport::HeapInUse() - heap_before;
  state.counters["bytes"] = static_cast<double>(LuaBytes(env->State()) + host_bytes);
}
BENCHMARK(BM_ShellEnvironment);

}  // namespace

int main(int argc, char** argv) {
  const int64_t before = testsupport::HeapInUse();
  app::RegisterLuaTypes();
  registry_bytes = testsupport::HeapInUse() - before;
  return benchsupport::RunBenchmarks(
      argc, argv,
      [](const benchsupport::RatioReporter& r) {
        const auto bare = r.Of("BM_BareState");
        const auto shell = r.Of("BM_ShellEnvironment");
        if (bare.real_time_ns <= 0 || shell.real_time_ns <= 0) return;
        std::printf(
            "Lua environment with the whole surface vs a bare state with the standard "
            "libraries:\n  time   %.1f us vs %.1f us: %.2fx (goal at most 3x)\n"
            "  memory %.0f KiB vs %.0f KiB: %.2fx (goal at most 2x)\n",
            shell.real_time_ns / 1e3, bare.real_time_ns / 1e3,
            shell.real_time_ns / bare.real_time_ns, shell.Counter("bytes") / 1024,
            bare.Counter("bytes") / 1024, shell.Counter("bytes") / bare.Counter("bytes"));
        std::printf("  (the registry of every type, built once per process: %.0f KiB)\n",
                    static_cast<double>(registry_bytes) / 1024);
      },
      {.repetitions = 5});
}
