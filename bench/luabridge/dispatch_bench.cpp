// Per-frame dispatch of "Update" to 10,000 Lua components against a plain Lua
// loop calling the same 10,000 functions with their tables, in one run. Every
// side runs one engine frame, so the engine's own frame work is in all of
// them; the report prints the ratios of the medians of the repetitions
// (bench/support/ratio_reporter.h).
//
//   Dispatch_OneObject      one scene object carrying 10,000 components
//   Dispatch_HundredObjects 100 scene objects with 100 components each
//   PlainLuaLoop            the baseline: the same calls from one Lua loop
//   NoUpdate_OneObject      10,000 components none of which has "Update"
//   NoUpdate_SingleComponent  the same object with one such component: the
//                           difference is what the 9,999 others cost a frame
//   NoUpdate_HundredObjects the hundred objects' frame work without any call
//   EmptyFrame              the frame with every component's object inactive

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/luabridge/lua_manager_scene.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/lua_manager.h"

namespace {

constexpr int kComponents = 10000;
constexpr const char* kGroups[] = {"one", "hundred", "idle", "idle_single", "idle_hundred"};

constexpr const char* kEntry = R"(
  local Updating = {}
  Updating.__index = Updating
  function Updating:Update() self.n = self.n + 1 end

  local Idle = {}  -- some other keys, but no "Update"
  Idle.__index = Idle
  function Idle:Start() end
  function Idle:OnDestroy() end

  function CreateLuaComponent(sceneObject, class)
    return setmetatable({n = 0}, class)
  end

  local E = CS.Engine
  groups = {}
  local function Group(name, objects, each, class)
    local group = {}
    for i = 1, objects do
      local o = E.SceneObject(name .. i)
      for _ = 1, each do o:AddLuaComponent(class) end
      o.active = false
      group[i] = o
    end
    groups[name] = group
  end
  -- Components can be added once the entry script has run (and the host
  -- holds CreateLuaComponent).
  function Populate()
    Group("one", 1, 10000, Updating)
    Group("hundred", 100, 100, Updating)
    Group("idle", 1, 10000, Idle)
    Group("idle_single", 1, 1, Idle)
    Group("idle_hundred", 100, 100, Idle)
    MakeBaseline()
  end

  function SetActive(name, active)
    for _, o in ipairs(groups[name]) do o.active = active end
  end

  -- The baseline's arrays: the functions and tables of the "one" object.
  local functions, behaviours = {}, {}
  function MakeBaseline()
    local list = groups.one[1]:GetLuaComponents()
    for i = 0, list.Count - 1 do
      behaviours[i + 1] = list[i]
      functions[i + 1] = list[i].Update
    end
  end
  function PlainLoop()
    for i = 1, #functions do functions[i](behaviours[i]) end
  end
)";

struct Setup : luabridge_bench::LuaManagerScene {
  Setup() : LuaManagerScene("m3luabridge-bench", kEntry) {
    auto& env = *manager->LuaEnvironment();
    env.GetFunction<void()>("Populate")();
    set_active = env.GetFunction<void(std::string, bool)>("SetActive");
    plain_loop = env.GetFunction<void()>("PlainLoop");
    // Start every group once, so later frames only update.
    for (const char* group : kGroups) set_active(group, true);
    engine->Step();
    for (const char* group : kGroups) set_active(group, false);
  }
  ~Setup() {
    set_active.Reset();
    plain_loop.Reset();
  }
  scripting::LuaFunction<void(std::string, bool)> set_active;
  scripting::LuaFunction<void()> plain_loop;
};

Setup& Shared() {
  static Setup* setup = new Setup;
  return *setup;
}

// Frames with one group's objects active.
void Frames(benchmark::State& state, const char* group) {
  auto& s = Shared();
  if (group != nullptr) s.set_active(group, true);
  for (auto _ : state) s.engine->Step();
  if (group != nullptr) s.set_active(group, false);
  state.SetItemsProcessed(state.iterations() * kComponents);
}

void Dispatch_OneObject(benchmark::State& state) {
  Frames(state, "one");
}
void Dispatch_HundredObjects(benchmark::State& state) {
  Frames(state, "hundred");
}
void NoUpdate_OneObject(benchmark::State& state) {
  Frames(state, "idle");
}
void NoUpdate_SingleComponent(benchmark::State& state) {
  Frames(state, "idle_single");
}
void NoUpdate_HundredObjects(benchmark::State& state) {
  Frames(state, "idle_hundred");
}
void EmptyFrame(benchmark::State& state) {
  Frames(state, nullptr);
}
void PlainLuaLoop(benchmark::State& state) {
  auto& s = Shared();
  for (auto _ : state) {
    s.engine->Step();
    s.plain_loop();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

BENCHMARK(PlainLuaLoop);
BENCHMARK(Dispatch_OneObject);
BENCHMARK(Dispatch_HundredObjects);
BENCHMARK(NoUpdate_OneObject);
BENCHMARK(NoUpdate_SingleComponent);
BENCHMARK(NoUpdate_HundredObjects);
BENCHMARK(EmptyFrame);

void PrintRatios(const benchsupport::RatioReporter& medians) {
  const auto time = [&](const std::string& name) { return medians.Of(name).real_time_ns; };
  using benchsupport::Time;
  const double plain = time("PlainLuaLoop");
  if (plain <= 0) return;
  benchsupport::PrintHeading("per frame, 10,000 components, against the plain loop");
  for (const char* name : {"Dispatch_OneObject", "Dispatch_HundredObjects"})
    benchsupport::PrintRatio(name, Time(time(name)), Time(plain), 1.5);
  for (const char* name : {"PlainLuaLoop", "NoUpdate_OneObject", "NoUpdate_SingleComponent",
                           "NoUpdate_HundredObjects", "EmptyFrame"})
    benchsupport::PrintFigure(name, Time(time(name)));
  const double idle = time("NoUpdate_OneObject");
  const double single = time("NoUpdate_SingleComponent");
  if (idle > 0 && single > 0) {
    benchsupport::PrintFigure("without Update, 10,000 components vs 1, a frame",
                              Time(idle - single));
    benchsupport::PrintFigure("without Update, 10,000 components vs 1, each",
                              Time((idle - single) / (kComponents - 1)));
  }
  const double spread = time("Dispatch_HundredObjects");
  const double spread_idle = time("NoUpdate_HundredObjects");
  if (spread > 0 && spread_idle > 0)
    benchsupport::PrintRatio("hundred objects, less their frame work without Update",
                             Time(spread - spread_idle + time("EmptyFrame")), Time(plain));
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintRatios, {.repetitions = 7});
}
