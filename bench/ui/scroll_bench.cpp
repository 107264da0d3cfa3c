// A vertical list moved by one item height at a time, in the middle of a
// list of 100 items and of one of 100,000, in one run. The view promises that
// a move costs a few rectangle tests at the window's edges, not a scan: the
// goal is at most 1.3 times the time per move for the long list, and at most
// one call of the update function per move.
//
// Each list is first scrolled to its middle item, one item at a time, so the
// long list has measured 50,000 rectangles; the timed moves then go one item
// down and back up in turn. Figures are medians over repetitions.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/support/temp_dir.h"
#include "ui/scroll_view.h"

namespace {

using engine::Ref;
using engine::Vector2;
using engine::ui::UIRectangle;

constexpr float kItemHeight = 100;

// The view's scroll input is the public way in; it moves the content by the
// given amount and runs the view's hook.
class List {
 public:
  explicit List(int count) {
    engine::EngineOptions o;
    o.persistent_data_folder = dir_ / "data";
    engine_ = std::make_unique<engine::Engine>(o);
    auto view_object = engine_->CreateObject("view");
    UIRectangle::Of(*view_object)->SetSizeDelta({200, 350});
    auto content = UIRectangle::Of(*engine_->CreateObject("content", view_object));
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    auto item = UIRectangle::Of(*engine_->CreateObject("row"));
    view_ = view_object->AddComponent<ui::ScrollView>();
    view_->SetContent(content);
    view_->SetMovement(engine::ui::MovementType::Unrestricted);
    view_->SetInertia(false);
    view_->itemTemplate = item;
    view_->SetItemCountFunc([count] { return count; });
    view_->SetItemSizeFunc([](int) { return Vector2{200, kItemHeight}; });
    view_->SetUpdateFunc([this](int, const ui::ScrollView::Item&) { ++updates; });
    view_->UpdateData();
    engine_->Step();
    for (int i = 0; i < count / 2; ++i) MoveDown();
  }
  void MoveDown() { view_->Scroll({0, -kItemHeight}); }
  void MoveUp() { view_->Scroll({0, kItemHeight}); }

  long long updates = 0;

 private:
  testsupport::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  Ref<ui::ScrollView> view_;
};

void BM_MoveOneItem(benchmark::State& state) {
  List list(static_cast<int>(state.range(0)));
  list.updates = 0;
  long long moves = 0;
  for (auto _ : state) {
    if (moves++ % 2 == 0)
      list.MoveDown();
    else
      list.MoveUp();
  }
  state.counters["updates_per_move"] =
      static_cast<double>(list.updates) / static_cast<double>(moves);
}
BENCHMARK(BM_MoveOneItem)->Arg(100)->Arg(100000)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [](const benchsupport::RatioReporter& reporter) {
    if (!reporter.Ran("BM_MoveOneItem/100") || !reporter.Ran("BM_MoveOneItem/100000")) return;
    const auto small = reporter.Of("BM_MoveOneItem/100");
    const auto large = reporter.Of("BM_MoveOneItem/100000");
    benchsupport::PrintHeading("move by one item height");
    benchsupport::PrintRatio("time, 100,000 items vs 100", benchsupport::Time(large.real_time_ns),
                             benchsupport::Time(small.real_time_ns), 1.3);
    benchsupport::PrintFigure("update-function calls per move with 100 items",
                              benchsupport::Count(small.Counter("updates_per_move")), 1);
    benchsupport::PrintFigure("update-function calls per move with 100,000 items",
                              benchsupport::Count(large.Counter("updates_per_move")), 1);
  });
}
