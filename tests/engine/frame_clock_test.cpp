// The real-time clock after a stall or a pause: a frame's delta is capped, so
// the physics steps a frame runs are bounded, and a resume starts afresh.

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

namespace {

using namespace std::chrono_literals;

struct PhysicsCounter : engine::Behaviour {
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

class FrameClockTest : public ::testing::Test {
 protected:
  // 10 fps and 0.01 s physics steps: a normal frame runs about 10 steps.
  engine::Engine& Start(engine::EngineOptions options = {}) {
    options.clock_mode = engine::ClockMode::RealTime;
    options.target_fps = 10;
    options.fixed_delta = 0.01;
    engine_.Restart(std::move(options));
    counter_ = engine_->CreateObject("c")->AddComponent<PhysicsCounter>();
    engine_->Step();
    counter_->steps = 0;
    return *engine_;
  }
  // The physics steps of the next frame.
  int StepsOfNextFrame() {
    counter_->steps = 0;
    engine_->Step();
    return counter_->steps;
  }

  testsupport::TempEngine engine_;
  engine::Ref<PhysicsCounter> counter_;
};

TEST_F(FrameClockTest, StallIsCappedAtTheMaximumDelta) {
  engine::Engine& engine = Start();
  const double previous = engine.Clock().time;
  std::this_thread::sleep_for(600ms);
  const int steps = StepsOfNextFrame();
  // The default cap is a third of a second: about 33 steps, not 60.
  EXPECT_LE(steps, 34);
  EXPECT_GE(steps, 33);
  EXPECT_DOUBLE_EQ(engine.Clock().delta, 1.0 / 3);
  EXPECT_DOUBLE_EQ(engine.Clock().time, previous + 1.0 / 3) << "the clock advances by the delta";
}

TEST_F(FrameClockTest, ResumeDropsThePausedTimeAndTheBacklog) {
  engine::EngineOptions options;
  options.max_delta = 10;  // no cap in the way: the resume itself must start afresh
  engine::Engine& engine = Start(std::move(options));
  engine.SetPaused(true);
  std::this_thread::sleep_for(600ms);
  engine.SetPaused(false);
  const int steps = StepsOfNextFrame();
  EXPECT_LE(steps, 10) << "one frame length of steps, not the paused time";
  EXPECT_DOUBLE_EQ(engine.Clock().delta, 0.1);
}

TEST_F(FrameClockTest, FrameLengthAboveTheCapIsNotCut) {
  // At 1 fps a frame is 1 s long; a cap below that would slow the clock down.
  testsupport::TempEngine temp({.target_fps = 1, .max_delta = 0.25});
  engine::Engine& engine = *temp;
  engine.Step();
  engine.Step();
  EXPECT_DOUBLE_EQ(engine.Clock().delta, 1.0);
  EXPECT_DOUBLE_EQ(engine.Clock().time, 1.0);
}

TEST(EngineOptionsTest, RejectsRatesAndStepsThatCannotRun) {
  struct Case {
    const char* what;
    double target_fps, fixed_delta, max_delta;
  };
  const Case cases[] = {
      {"zero fps", 0, 0.02, 1.0 / 3},
      {"infinite fps", INFINITY, 0.02, 1.0 / 3},
      {"NaN fps", NAN, 0.02, 1.0 / 3},
      {"zero physics step", 60, 0, 1.0 / 3},
      {"negative physics step", 60, -0.02, 1.0 / 3},
      {"NaN cap", 60, 0.02, NAN},
      {"zero cap", 60, 0.02, 0},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto options = testsupport::EngineOptionsIn(dir.Path());
    options.target_fps = c.target_fps;
    options.fixed_delta = c.fixed_delta;
    options.max_delta = c.max_delta;
    EXPECT_THROW(engine::Engine{std::move(options)}, std::invalid_argument);
  }
}

}  // namespace
