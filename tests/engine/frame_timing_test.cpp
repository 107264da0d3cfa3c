// The smoothed frame duration of the engine clock.

#include "engine/frame_timing.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace {

using engine::FrameDurationSmoother;

// The first delta is taken whole. Then 0.02 + (0.12 - 0.02) / 10 gives 0.03, and a delta equal to
// the value leaves it there.
TEST(FrameDurationSmoother, StartsAtTheFirstDeltaAndMovesATenthOfTheWay) {
  FrameDurationSmoother s;
  EXPECT_DOUBLE_EQ(s.Add(0.02), 0.02);
  EXPECT_DOUBLE_EQ(s.Add(0.12), 0.03);
  EXPECT_DOUBLE_EQ(s.Add(0.03), 0.03);
  EXPECT_DOUBLE_EQ(s.Value(), 0.03);
}

TEST(FrameDurationSmoother, ASteadyRateKeepsExactlyItsOwnDuration) {
  for (double fps : {24.0, 30.0, 60.0, 90.0, 120.0, 144.0}) {
    FrameDurationSmoother s;
    for (int i = 0; i < 1000; ++i) s.Add(1 / fps);
    // Exact equality is meant: the cast below truncates, so a value a hair above 1/60 would read
    // as 59 frames per second.
    EXPECT_EQ(s.Value(), 1 / fps) << fps;
    EXPECT_EQ(static_cast<int>(1 / s.Value()), static_cast<int>(fps)) << fps;
  }
}

class ClockSmoothing : public enginetest::EngineTest {};

TEST_F(ClockSmoothing, TheClockReadingCarriesTheSmoothedDuration) {
  for (int i = 0; i < 50; ++i) engine_->Step();
  EXPECT_EQ(engine_->Clock().smooth_delta, 0.1);  // 10 frames per second, virtual
}

}  // namespace
