// One forwarded click against calling the same Lua function from C++ through
// the binding layer, in one run. A button on a screen-space canvas carries a
// LuaPointerClickHandler whose function counts clicks; the report prints each
// way of reaching that function as a ratio to the direct call.
//
//   DirectCall     the baseline: the handler's Lua function called from C++
//                  with a pointer record, as the member calls it
//   MemberCall     the member's event operation with that record
//   RoutedClick    the event system's delivery of a click to the button
//                  (receiver lookup, the guarded call)
//   TouchTap       TestInputModule.Touch(pos, true, true): raycast, enter,
//                  down, up, click and exit, the click reaching Lua
//   FrameTap       a mouse press and release read by one engine frame
//   EmptyFrame     the same frame without input, to subtract from FrameTap

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/luabridge/lua_manager_scene.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "host/lua_manager.h"
#include "luabridge/lua_event_handlers.h"
#include "luabridge/test_input_module.h"
#include "tests/luabridge/rectangle_raycaster.h"

namespace {

constexpr const char* kEntry = R"(
  clicks = 0
  function OnClick(data) clicks = clicks + 1 end

  function MakeButton(canvas)
    local E = CS.Engine
    local button = E.SceneObject("button", canvas)
    local r = button:AddComponent(E.UI.UIRectangle)
    r.anchorMin, r.anchorMax, r.pivot = E.Vector2(0, 0), E.Vector2(0, 0), E.Vector2(0, 0)
    r.anchoredPosition, r.sizeDelta = E.Vector2(100, 100), E.Vector2(300, 120)
    button:AddComponent(CS.LuaPointerClickHandler).OnLuaPointerClick = OnClick
    return button
  end
)";

const engine::Vector2 kOnButton{200, 150};

struct Setup : luabridge_bench::LuaManagerScene {
  Setup() : LuaManagerScene("m3click-bench", kEntry) {
    auto system_object = engine->CreateObject("EventSystem");
    system = system_object->AddComponent<engine::EventSystem>();
    module = system_object->AddComponent<luabridge::TestInputModule>();
    auto ui = engine->CreateObject("UI");
    ui->AddComponent<engine::ui::Canvas>();
    ui->AddComponent<luabridge_test::RectangleRaycaster>();
    auto& env = *manager->LuaEnvironment();
    button =
        env.GetFunction<std::shared_ptr<engine::SceneObject>(std::shared_ptr<engine::SceneObject>)>(
            "MakeButton")(ui);
    handler = button->GetComponent<luabridge::LuaPointerClickHandler>();
    record = std::make_shared<engine::PointerEventData>(system);
    engine->Step();  // the module becomes the current one
  }
  ~Setup() { handler.reset(); }
  int64_t Clicks() const { return manager->LuaEnvironment()->GetGlobal<int64_t>("clicks"); }

  std::shared_ptr<engine::EventSystem> system;
  std::shared_ptr<luabridge::TestInputModule> module;
  std::shared_ptr<engine::SceneObject> button;
  std::shared_ptr<luabridge::LuaPointerClickHandler> handler;
  std::shared_ptr<engine::PointerEventData> record;
};

Setup& Shared() {
  static Setup* setup = new Setup;
  return *setup;
}

// Fails the benchmark unless each iteration reached the Lua function once.
template <class Body>
void Clicking(benchmark::State& state, Body body) {
  auto& s = Shared();
  const int64_t before = s.Clicks();
  for (auto _ : state) body(s);
  if (s.Clicks() - before != static_cast<int64_t>(state.iterations()))
    state.SkipWithError("not every iteration reached the Lua function");
}

void DirectCall(benchmark::State& state) {
  Clicking(state, [](Setup& s) { s.handler->OnLuaPointerClick(*s.record); });
}

void MemberCall(benchmark::State& state) {
  Clicking(state, [](Setup& s) { s.handler->OnPointerClick(*s.record); });
}

void RoutedClick(benchmark::State& state) {
  Clicking(state, [](Setup& s) {
    engine::EventRouting::Execute<engine::PointerClickReceiver>(s.button, *s.record);
  });
}

void TouchTap(benchmark::State& state) {
  Clicking(state, [](Setup& s) { s.module->Touch(kOnButton, true, true); });
}

void FrameTap(benchmark::State& state) {
  auto& input = Shared().module->Input();
  input.SetMousePosition(kOnButton);
  Clicking(state, [&input](Setup& s) {
    input.PressMouseButton(0);
    input.ReleaseMouseButton(0);
    s.engine->Step();
  });
}

void EmptyFrame(benchmark::State& state) {
  auto& s = Shared();
  s.module->Input().SetMousePosition({1000, 1800});  // over nothing
  for (auto _ : state) s.engine->Step();
}

BENCHMARK(DirectCall);
BENCHMARK(MemberCall);
BENCHMARK(RoutedClick);
BENCHMARK(TouchTap);
BENCHMARK(FrameTap);
BENCHMARK(EmptyFrame);

void PrintRatios(const benchsupport::RatioReporter& medians) {
  const auto time = [&](const char* name) { return medians.Of(name).real_time_ns; };
  using benchsupport::Time;
  const double direct = time("DirectCall");
  if (direct <= 0) return;
  benchsupport::PrintHeading("one click reaching the Lua function, against the direct call");
  for (const char* name : {"DirectCall", "MemberCall", "RoutedClick", "TouchTap", "FrameTap"})
    benchsupport::PrintRatio(name, Time(time(name)), Time(direct));
  const double frame = time("FrameTap");
  const double empty = time("EmptyFrame");
  if (frame > 0 && empty > 0) {
    benchsupport::PrintRatio("FrameTap less the empty frame", Time(frame - empty), Time(direct));
    benchsupport::PrintFigure("EmptyFrame", Time(empty));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintRatios, {.repetitions = 7});
}
