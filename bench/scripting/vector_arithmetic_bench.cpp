// Vector arithmetic from Lua: `a + b * 2` on the engine's Vector3 (operators
// of the binding layer) against the same expression on plain Lua tables whose
// metatable does the arithmetic in Lua, making a new table per result as the
// engine vectors make a new value. One run; reported as time(engine) /
// time(tables).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "luabridge/engine_lua.h"
#include "scripting/scripting.h"

namespace {

constexpr int kLoop = 1000;  // expressions per benchmark iteration

constexpr const char* kScript = R"(
  local V = CS.Engine.Vector3
  local mt = {}
  mt.__index = mt
  local function new(x, y, z) return setmetatable({x = x, y = y, z = z}, mt) end
  mt.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
  mt.__mul = function(a, b)
    if type(b) == "number" then return new(a.x * b, a.y * b, a.z * b) end
    return new(b.x * a, b.y * a, b.z * a)
  end

  local function loop(a, b)
    return function(n)
      local r
      for i = 1, n do r = a + b * 2 end
      return r
    end
  end
  engine_loop = loop(V(1, 2, 3), V(4, 5, 6))
  table_loop = loop(new(1, 2, 3), new(4, 5, 6))
  -- Both give the same vector.
  local e, t = engine_loop(1), table_loop(1)
  assert(e.x == t.x and e.y == t.y and e.z == t.z and e.z == 15)
)";

struct Fixture {
  Fixture() {
    luabridge::RegisterEngineValueLuaTypes();
    env = std::make_unique<scripting::LuaEnvironment>();
    env->DoString(kScript, "bench");
  }
  std::unique_ptr<scripting::LuaEnvironment> env;
};

Fixture& TheFixture() {
  static Fixture* f = new Fixture;
  return *f;
}

void RunLoop(benchmark::State& state, const char* loop) {
  scripting::LuaEnvironment& env = *TheFixture().env;
  lua_State* L = env.State();
  lua_getglobal(L, loop);
  const int fn = lua_gettop(L);
  for (auto _ : state) {
    lua_pushvalue(L, fn);
    lua_pushinteger(L, kLoop);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    env.Tick();  // as the frame loop does; both sides pay it
  }
  lua_settop(L, 0);
  env.CollectGarbage();
  state.SetItemsProcessed(state.iterations() * kLoop);
}

void EngineVector3(benchmark::State& state) {
  RunLoop(state, "engine_loop");
}
void LuaTableVector(benchmark::State& state) {
  RunLoop(state, "table_loop");
}
BENCHMARK(EngineVector3);
BENCHMARK(LuaTableVector);

void PrintRatio(const benchsupport::RatioReporter& medians) {
  benchsupport::PrintRatio("a + b * 2, engine Vector3 vs Lua table vectors, each",
                           benchsupport::Time(medians.Of("EngineVector3").real_time_ns / kLoop),
                           benchsupport::Time(medians.Of("LuaTableVector").real_time_ns / kLoop),
                           1.5);
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintRatio, {.repetitions = 7});
}
