// One pointer move over a canvas of 5,000 raycast-target images, run as one
// frame of the event system (the standalone input module reads the mouse, the
// graphic raycaster finds what lies under it, hover moves to it), against a
// bare loop asking the same 5,000 rectangles whether they hold the point.
// Goal: the event system's frame takes at most twice the bare loop.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"

namespace {

using engine::Vector2;
using engine::ui::UIRectangle;

constexpr int kColumns = 50;
constexpr int kRows = 100;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// Exposes the frame moment, so a benchmark runs the event system alone.
class SteppedEventSystem : public engine::EventSystem {
 public:
  void Frame() { OnFrame(); }
};

// Bottom-left anchored and pivoted, at r within the parent's rectangle.
engine::Ref<UIRectangle> Place(engine::Engine& engine, const char* name,
                               const engine::Ref<engine::SceneObject>& parent, engine::Rect r) {
  auto rect = UIRectangle::Of(*engine.CreateObject(name, parent));
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition(r.Min());
  rect->SetSizeDelta(r.Size());
  return rect;
}

// A screen of rows, each holding a row of image cells: 5,000 images in all.
struct Scene {
  Scene() {
    char pattern[] = "/tmp/m3_pointer_bench_XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    folder = pattern;
    engine::EngineOptions o;
    o.persistent_data_folder = folder / "data";
    o.resource_root = folder / "resources";
    o.screen_width = kScreenWidth;
    o.screen_height = kScreenHeight;
    engine = std::make_unique<engine::Engine>(o);

    auto system_object = engine->CreateObject("EventSystem");
    system = system_object->AddComponent<SteppedEventSystem>();
    module = system_object->AddComponent<engine::StandaloneInputModule>();
    auto canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::GraphicRaycaster>();

    const float w = float(kScreenWidth) / kColumns, h = float(kScreenHeight) / kRows;
    for (int row = 0; row < kRows; ++row) {
      auto line = Place(*engine, "row", canvas, {0, row * h, float(kScreenWidth), h});
      for (int column = 0; column < kColumns; ++column) {
        auto cell = Place(*engine, "cell", line->OwnerRef(), {column * w, 0, w, h});
        cell->Owner().AddComponent<engine::ui::Image>();
        cells.push_back(cell.get());
      }
    }
    engine->Step();  // first-frame moments; the module becomes active
  }
  ~Scene() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<SteppedEventSystem> system;
  engine::Ref<engine::StandaloneInputModule> module;
  std::vector<UIRectangle*> cells;
};

Scene& Shared() {
  static Scene scene;
  return scene;
}

// Two points in different cells: every frame is a move from one to the other.
constexpr Vector2 kPoints[2] = {{500.5f, 900.5f}, {530.5f, 930.5f}};

void BM_PointerMoveThroughTheEventSystem(benchmark::State& state) {
  auto& scene = Shared();
  auto& input = scene.module->Input();
  size_t i = 0;
  for (auto _ : state) {
    input.SetMousePosition(kPoints[i++ & 1]);
    scene.system->Frame();
  }
  auto over = scene.module->PointerData(engine::PointerInputModule::kMouseLeftId);
  if (!over || !over->pointerEnter || over->pointerEnter->Name() != "cell")
    state.SkipWithError("the pointer is over no cell");
}

void BM_BareRectangleLoop(benchmark::State& state) {
  auto& scene = Shared();
  size_t i = 0;
  for (auto _ : state) {
    Vector2 point = kPoints[i++ & 1];
    int hits = 0;
    for (const UIRectangle* cell : scene.cells) hits += cell->ContainsScreenPoint(point);
    benchmark::DoNotOptimize(hits);
  }
}

BENCHMARK(BM_PointerMoveThroughTheEventSystem)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareRectangleLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    benchsupport::PrintRatio(
        "pointer move over " + std::to_string(kColumns * kRows) +
            " graphics vs bare rectangle loop",
        benchsupport::Time(reporter.Of("BM_PointerMoveThroughTheEventSystem").real_time_ns),
        benchsupport::Time(reporter.Of("BM_BareRectangleLoop").real_time_ns), 2);
  });
}
