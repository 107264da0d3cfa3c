// UISkeletonMesh in its steady state: a 32-bone skeleton that moves every
// frame while showing the same attachments. Goal: no triangle rebuild and no
// heap allocation per frame, both counted (a counting operator new). The
// baseline, in the same run, is the same skeleton with one slot cycling
// through three attachments, so every frame changes the geometry each mesh
// last held and its triangles are rebuilt; the ratio of the two times shows
// what the rebuild rule saves. A frame is the animation's update (advance,
// apply, world transforms) and the component's late step.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "skeleton/skeleton_animation.h"
#include "tests/support/allocation_count.h"
#include "ui/ui_skeleton_mesh.h"

namespace {

constexpr int kBones = 32;
constexpr float kFrame = 1.0f / 60;

// A chain of bones, a region on each, a hand slot with a region and a mesh,
// and an animation that sways every bone.
std::string ChainSkeleton() {
  std::string bones = R"({"name": "b0"})", slots, attachments, timelines;
  for (int i = 1; i < kBones; ++i)
    bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
             R"(", "x": 10, "rotation": 5})";
  for (int i = 0; i < kBones; ++i) {
    const std::string n = std::to_string(i);
    slots += R"({"name": "s)" + n + R"(", "bone": "b)" + n + R"(", "attachment": "r"}, )";
    attachments += R"("s)" + n + R"(": {"r": {"width": 8, "height": 4}}, )";
    timelines += std::string(i ? ", " : "") + R"("b)" + n +
                 R"(": {"rotate": [{"time": 0}, {"time": 1, "angle": 20}, {"time": 2}]})";
  }
  slots += R"({"name": "hand", "bone": "b31", "attachment": "open"})";
  attachments += R"("hand": {"open": {"width": 6, "height": 6}, "fist": {"type": "mesh",
      "vertices": [0, 0, 4, 0, 4, 4, 0, 4, 2, 6], "uvs": [0, 0, 1, 0, 1, 1, 0, 1, 0.5, 1],
      "triangles": [0, 1, 2, 2, 3, 0, 3, 2, 4]}})";
  return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "attachments": {)" +
         attachments + R"(}, "animations": {"sway": {"bones": {)" + timelines + "}}}}";
}

// Runs the component's late step outside the engine's frame loop, whose own
// bookkeeping allocates per behaviour and would hide the component's figure.
class MeasuredSkeletonMesh : public ui::UISkeletonMesh {
 public:
  void LateFrame() { OnLateFrame(); }
};

struct Scene {
  Scene() {
    engine::EngineOptions o;
    o.persistent_data_folder = folder;
    engine = std::make_unique<engine::Engine>(o);
    auto canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto hero = engine->CreateObject("hero", canvas);
    animation = hero->AddComponent<skeleton::SkeletonAnimation>(
        std::make_shared<skeleton::SkeletonDataAsset>("chain.json", ChainSkeleton()), "sway", true);
    hero->AddComponent<engine::MeshRenderer>();
    mesh = hero->AddComponent<MeasuredSkeletonMesh>();
  }
  ~Scene() {
    engine.reset();
    std::filesystem::remove_all(folder);
  }
  void Frame() {
    animation->Update(kFrame);
    mesh->LateFrame();
  }

  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("m3bench-skeleton-" + std::to_string(::getpid()));
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<skeleton::SkeletonAnimation> animation;
  engine::Ref<MeasuredSkeletonMesh> mesh;
};

struct PerFrame {
  double allocations = -1;
  double rebuilds = -1;
};
PerFrame g_steady, g_changing;

void Measure(benchmark::State& state, bool change_geometry, PerFrame& out) {
  Scene scene;
  const char* hand[3] = {"open", "fist", ""};
  int turn = 0;
  auto frame = [&] {
    if (change_geometry) scene.animation->GetSkeleton()->SetAttachment("hand", hand[turn++ % 3]);
    scene.Frame();
  };
  for (int i = 0; i < 8; ++i) frame();  // both meshes and every buffer at full size

  if (testsupport::AllocationCount() == 0) {
    state.SkipWithError("the allocation counter saw not even the scene being built");
    return;
  }
  const auto& generator = scene.mesh->MeshGenerator();
  const uint64_t fills_before = generator.TriangleFillCount();
  const int64_t allocations_before = testsupport::AllocationCount();
  for (auto _ : state) frame();
  const double frames = static_cast<double>(state.iterations());
  out.allocations =
      static_cast<double>(testsupport::AllocationCount() - allocations_before) / frames;
  out.rebuilds = static_cast<double>(generator.TriangleFillCount() - fills_before) / frames;
  state.counters["allocs/frame"] = out.allocations;
  state.counters["rebuilds/frame"] = out.rebuilds;
  state.counters["vertices"] = generator.VertexCount();
}

void BM_SteadyGeometry(benchmark::State& state) {
  Measure(state, false, g_steady);
}

void BM_ChangingGeometry(benchmark::State& state) {
  Measure(state, true, g_changing);
}

// For comparison: a whole engine frame of the steady scene, the engine's own
// per-frame work included.
void BM_EngineFrameSteadyGeometry(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 8; ++i) scene.engine->Step();
  const int64_t allocations_before = testsupport::AllocationCount();
  for (auto _ : state) scene.engine->Step();
  state.counters["allocs/frame"] =
      static_cast<double>(testsupport::AllocationCount() - allocations_before) /
      static_cast<double>(state.iterations());
}

BENCHMARK(BM_SteadyGeometry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangingGeometry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameSteadyGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsole(false);
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    if (!reporter.Ran("BM_SteadyGeometry") || !reporter.Ran("BM_ChangingGeometry")) return;
    using benchsupport::Count;
    using benchsupport::PrintFigure;
    PrintFigure("steady geometry, triangle rebuilds per frame", Count(g_steady.rebuilds), 0);
    PrintFigure("steady geometry, heap allocations per frame", Count(g_steady.allocations), 0);
    PrintFigure("changing geometry, triangle rebuilds per frame", Count(g_changing.rebuilds));
    PrintFigure("changing geometry, heap allocations per frame", Count(g_changing.allocations));
    benchsupport::PrintRatio("time per frame, steady vs changing geometry",
                             benchsupport::Time(reporter.Of("BM_SteadyGeometry").real_time_ns),
                             benchsupport::Time(reporter.Of("BM_ChangingGeometry").real_time_ns));
  });
}
