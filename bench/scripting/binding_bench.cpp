// The binding layer against hand-written Lua C API bindings doing the same
// work, in one run. Each pair is reported as time(bound) / time(hand).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "bench/scripting/hand_written_bindings.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "scripting/scripting.h"

namespace {

struct Counter {
  int value = 0;
  int Add(int a) { return value += a; }
  int Value() const { return value; }
  void SetValue(int v) { value = v; }
};

struct Vec2 {
  float x;
  float y;
  Vec2(float ax, float ay) : x(ax), y(ay) {}
};

void RegisterBenchTypes() {
  scripting::RegisterHostType<Counter>("Bench.Counter", [](scripting::TypeBuilder<Counter>& t) {
    t.Constructor();
    t.Method("Add", &Counter::Add);
    t.Property("Value", &Counter::Value, &Counter::SetValue);
  });
  scripting::RegisterValueType<Vec2>("Bench.Vec2", [](scripting::TypeBuilder<Vec2>& t) {
    t.Constructor(scripting::Args<float, float>);
    t.Field("x", &Vec2::x).Field("y", &Vec2::y);
  });
  scripting::RegisterStaticClass("Bench.Math", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Add3", [](int a, int b, int c) { return a + b + c; });
    t.StaticMethod("NewCounter", [] { return std::make_shared<Counter>(); });
  });
}

constexpr int kLoop = 1000;  // operations per benchmark iteration

// Both sides run the same Lua loops; only the binding differs.
constexpr const char* kScript = R"(
  local bound = {Counter = CS.Bench.Counter, Vec2 = CS.Bench.Vec2, Add3 = CS.Bench.Math.Add3,
                 NewCounter = CS.Bench.Math.NewCounter}
  local hand = Hand
  local function suite(api)
    local s = {}
    local c = api.Counter()
    function s.method(n) for i = 1, n do c:Add(1) end end
    function s.property(n) for i = 1, n do local v = c.Value; c.Value = v + 1 end end
    local add3 = api.Add3
    function s.static(n) local r = 0 for i = 1, n do r = add3(i, 2, 3) end return r end
    local vec2 = api.Vec2
    function s.record(n) local v for i = 1, n do v = vec2(1.5, 2.5) end return v end
    local new_counter = api.NewCounter
    function s.object(n) local o for i = 1, n do o = new_counter() end return o end
    return s
  end
  suites = {bound = suite(bound), hand = suite(hand)}
  function callback(v) return v + 1 end
)";

struct Fixture {
  Fixture() {
    RegisterBenchTypes();
    env = std::make_unique<scripting::LuaEnvironment>();
    L = env->State();
    bench::OpenHandWritten(L);
    env->DoString(kScript, "bench");
  }
  std::unique_ptr<scripting::LuaEnvironment> env;
  lua_State* L;
};

Fixture& TheFixture() {
  static Fixture* f = new Fixture;
  return *f;
}

void RunLoop(benchmark::State& state, const char* side, const char* op) {
  lua_State* L = TheFixture().L;
  lua_getglobal(L, "suites");
  lua_getfield(L, -1, side);
  lua_getfield(L, -1, op);
  const int fn = lua_gettop(L);
  // The layer releases what Lua's collector found at each Tick, as the frame
  // loop does; an iteration stands for a frame.
  scripting::LuaEnvironment* tick =
      std::string_view(side) == "bound" ? TheFixture().env.get() : nullptr;
  for (auto _ : state) {
    lua_pushvalue(L, fn);
    lua_pushinteger(L, kLoop);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    if (tick != nullptr) tick->Tick();
  }
  lua_settop(L, 0);
  TheFixture().env->CollectGarbage();
  TheFixture().env->Tick();
  state.SetItemsProcessed(state.iterations() * kLoop);
}

#define M3_PAIR(name, op)                  \
  void name##_bound(benchmark::State& s) { \
    RunLoop(s, "bound", op);               \
  }                                        \
  void name##_hand(benchmark::State& s) {  \
    RunLoop(s, "hand", op);                \
  }                                        \
  BENCHMARK(name##_bound);                 \
  BENCHMARK(name##_hand)

M3_PAIR(MethodCall, "method");
M3_PAIR(PropertyReadWrite, "property");
M3_PAIR(StaticThreeInts, "static");
M3_PAIR(CreateValueRecord, "record");
// Not among the goals: the layer also keeps one Lua identity per object and
// defers releases to Tick. Shown because host memory paces the collector here.
M3_PAIR(ReturnHostObject, "object");

void LuaCallback_bound(benchmark::State& state) {
  auto fn = TheFixture().env->GetFunction<int(int)>("callback");
  int v = 0;
  for (auto _ : state) {
    v = fn(v);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LuaCallback_bound);

void LuaCallback_hand(benchmark::State& state) {
  lua_State* L = TheFixture().L;
  lua_getglobal(L, "callback");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_Integer v = 0;
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushinteger(L, v);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    v = lua_tointeger(L, -1);
    lua_pop(L, 1);
    benchmark::DoNotOptimize(v);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LuaCallback_hand);

// Each bound benchmark against its hand-written twin, name_bound vs name_hand,
// after the usual table (real time; medians when repeated).
void PrintPairs(const benchsupport::RatioReporter& reporter) {
  benchsupport::PrintHeading("bound vs hand-written");
  for (const std::string& name : reporter.Names()) {
    const auto cut = name.rfind("_bound");
    if (cut == std::string::npos) continue;
    const std::string base = name.substr(0, cut);
    benchsupport::PrintRatio(base, benchsupport::Time(reporter.Of(name).real_time_ns),
                             benchsupport::Time(reporter.Of(base + "_hand").real_time_ns));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintPairs);
}
