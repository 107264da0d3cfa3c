// Painting the screen, as the live window does every frame: a 1080 x 1920
// screen covered by four one-colour layers (the common case: backgrounds and
// panels), and by one layer with a sprite, each against making the picture
// alone (the background fill every frame pays). No goals: the figures show
// what a frame of the window costs at the default screen size.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/snapshot_painter.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/assets/texture.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/support/temp_engine.h"

namespace {

namespace ui = engine::ui;
constexpr int kWidth = 1080, kHeight = 1920;

class Screen {
 public:
  Screen() : engine_({.screen_width = kWidth, .screen_height = kHeight}) {
    canvas_ = engine_->CreateObject("Canvas");
    canvas_->AddComponent<ui::Canvas>();
  }
  // An image over the whole screen.
  engine::Ref<ui::Image> Layer(engine::Color colour) {
    auto image = engine_->CreateObject("layer", canvas_)->AddComponent<ui::Image>();
    auto& rect = image->Rectangle();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    image->SetColor(colour);
    return image;
  }
  engine::Engine& Engine() { return *engine_; }

 private:
  testsupport::TempEngine engine_;
  engine::Ref<engine::SceneObject> canvas_;
};

void BM_MakePicture(benchmark::State& state) {
  for (auto _ : state) {
    app::Picture picture(kWidth, kHeight, app::kScreenBackground);
    benchmark::DoNotOptimize(picture.Surface());
  }
}
BENCHMARK(BM_MakePicture)->Unit(benchmark::kMillisecond);

void BM_PaintOneColourLayers(benchmark::State& state) {
  Screen screen;
  screen.Layer({0.1f, 0.1f, 0.2f, 1});
  screen.Layer({0.9f, 0.5f, 0.2f, 0.5f});
  screen.Layer({0.2f, 0.8f, 0.3f, 1});
  screen.Layer({1, 1, 1, 0.25f});
  for (auto _ : state) {
    app::Picture picture = app::PaintScreen(screen.Engine());
    benchmark::DoNotOptimize(picture.Surface());
  }
}
BENCHMARK(BM_PaintOneColourLayers)->Unit(benchmark::kMillisecond);

void BM_PaintSpriteLayer(benchmark::State& state) {
  Screen screen;
  std::vector<uint8_t> texels;
  for (int i = 0; i < 64 * 64; ++i)
    texels.insert(texels.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), 255});
  screen.Layer({1, 1, 1, 1})
      ->SetSprite(engine::Sprite::WholeTexture(
          "noise", std::make_shared<engine::Texture>(64, 64, std::move(texels))));
  for (auto _ : state) {
    app::Picture picture = app::PaintScreen(screen.Engine());
    benchmark::DoNotOptimize(picture.Surface());
  }
}
BENCHMARK(BM_PaintSpriteLayer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [](const benchsupport::RatioReporter& reporter) {
    const auto picture = reporter.Of("BM_MakePicture");
    benchsupport::PrintHeading("painting a 1080 x 1920 screen (a frame of the live window)");
    benchsupport::PrintRatio(
        "four one-colour layers vs the picture alone",
        benchsupport::Time(reporter.Of("BM_PaintOneColourLayers").real_time_ns),
        benchsupport::Time(picture.real_time_ns));
    benchsupport::PrintRatio("one sprite layer vs the picture alone",
                             benchsupport::Time(reporter.Of("BM_PaintSpriteLayer").real_time_ns),
                             benchsupport::Time(picture.real_time_ns));
  });
}
