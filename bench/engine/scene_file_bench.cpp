// Scene files against what they stand in for, on a prefab of 1,000 UI
// objects (rows of an image, a text and a button under a vertical layout):
//   - a copy made from the loaded prefab vs Instantiate copying the same live
//     tree (goal: at most 1.5x);
//   - reading the prefab's text vs parsing the same JSON with the JSON
//     library alone (goal: at most 2x).
// Each copy is destroyed again inside the measured loop, in both.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_data/prefab.h"
#include "engine/scene_data/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/text.h"

namespace {

using engine::Ref;
using engine::SceneObject;
namespace ui = engine::ui;

constexpr int kRows = 250;  // each row: the row, its icon, its label, its button: 4 objects

// Takes no engine, so Fixture can call it before one exists. The name passed here is tied to T as
// a component kind.
template <class T>
void Register(const char* name) {
  engine::AddComponentKind(engine::ComponentKindOf<T>(name, engine::AddingByName::Allowed));
}

// Everything the four benchmarks use, derived in one chain: the live tree is built first, its text
// is written from it, and the prefab is read from that text. Both sides of each ratio therefore
// work on the same content.
struct Fixture {
  Fixture() {
    Register<ui::UIRectangle>("Engine.UI.UIRectangle");
    Register<ui::Image>("Engine.UI.Image");
    Register<ui::Text>("Engine.UI.Text");
    Register<ui::Button>("Engine.UI.Button");
    Register<ui::VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup");
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array,
    // and it returns null when no folder could be made.
    char pattern[] = "/tmp/m3_scene_file_bench_XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    folder = pattern;
    engine::EngineOptions o;
    o.persistent_data_folder = folder / "data";
    o.resource_root = folder / "resources";
    engine = std::make_unique<engine::Engine>(o);
    sprite = engine::Sprite::WholeTexture("Textures/icon", std::make_shared<engine::Texture>(8, 8));

    live = engine->CreateObject("List");
    live->AddComponent<ui::VerticalLayoutGroup>();
    // Each pass adds four objects under the root. Row 0 carries the label "Level 1" and row 249
    // "Level 250"; the child names repeat from row to row.
    for (int i = 0; i < kRows; ++i) {
      auto row = engine->CreateObject("Row " + std::to_string(i), live);
      row->AddComponent<ui::Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
      auto icon = engine->CreateObject("Icon", row);
      icon->AddComponent<ui::Image>()->SetSprite(sprite);
      auto label = engine->CreateObject("Label", row);
      label->AddComponent<ui::Text>()->SetText("Level " + std::to_string(i + 1));
      auto button = engine->CreateObject("Play", row);
      button->AddComponent<ui::Image>();
      button->AddComponent<ui::Button>();
    }
    // Written only once the tree is complete: anything added to the live tree after this line
    // would be copied by Instantiate but be absent from the text and the prefab.
    text = engine::WriteSceneObjects(std::vector{live});
    prefab = engine::Prefab::FromText(
        text, "bench.prefab.json",
        [this](const std::string& name, const std::type_info&) -> Ref<engine::Object> {
          // Resolves an asset name found in the text. The icon sprite is the one asset known here;
          // another name gives null, and the requested type is not looked at.
          return name == sprite->Name() ? sprite : nullptr;
        });
  }
  ~Fixture() {
    // The prefab goes before the engine, and the folder last, when the engine that was given it is
    // gone.
    prefab.reset();
    engine.reset();
    std::error_code ignored;
    // With an error code a failed removal is ignored; the throwing form could end the program from
    // inside a destructor.
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  Ref<engine::Sprite> sprite;
  Ref<SceneObject> live;
  std::string text;
  Ref<engine::Prefab> prefab;
};

// Built on the first call, which each benchmark makes ahead of its timed loop, so the set-up cost
// stays out of the figures.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_CopyFromThePrefab(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    auto copy = engine::Instantiate(*f.engine, *f.prefab, nullptr);
    f.engine->Destroy(*copy);
  }
}

void BM_CopyOfTheLiveTree(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    // The live tree is only the source and is never destroyed here, so each iteration starts from
    // the same objects.
    auto copy = engine::Instantiate(*f.live, nullptr);
    f.engine->Destroy(*copy);
  }
}

void BM_ReadThePrefabText(benchmark::State& state) {
  auto& f = Shared();
  // DoNotOptimize keeps the compiler from dropping a parse whose result is unused. The temporary
  // result is also freed inside the loop, here and in the JSON benchmark, so both figures include
  // that.
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseSceneFile(f.text, "bench"));
}

void BM_ParseTheJsonAlone(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(engine::SceneJson::parse(f.text));
}

// The report finds results by these function names, so renaming a benchmark means changing its
// string in main. UseRealTime makes the wall clock, which the report reads, decide the number of
// iterations as well.
BENCHMARK(BM_CopyFromThePrefab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyOfTheLiveTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadThePrefabText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseTheJsonAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    // 250 rows of 4 objects plus the "List" root: 1,001.
    const std::string objects = std::to_string(kRows * 4 + 1) + " UI objects";
    benchsupport::PrintRatio("copy of a prefab of " + objects + " vs Instantiate of the live tree",
                             benchsupport::Time(reporter.Of("BM_CopyFromThePrefab").real_time_ns),
                             benchsupport::Time(reporter.Of("BM_CopyOfTheLiveTree").real_time_ns),
                             1.5);
    benchsupport::PrintRatio("reading the prefab's text vs parsing its JSON alone",
                             benchsupport::Time(reporter.Of("BM_ReadThePrefabText").real_time_ns),
                             benchsupport::Time(reporter.Of("BM_ParseTheJsonAlone").real_time_ns),
                             2);
  });
}
