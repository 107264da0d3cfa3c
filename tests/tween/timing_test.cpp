// Tweens on the engine's frame loop: 60 frames of 1/60 s on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/tween/tween_fixture.h"

namespace tween_test {
namespace {

using tweening::EaseKind;
using tweening::LoopKind;
using tweening::Tweens;

// Each pass clears the journal, since Count looks through the whole of it and the checks expect
// exactly one completion and 60 updates per tween.
TEST_F(TweenTest, OneSecondEndsExactlyOnTheSixtiethFrameAfterTheOneThatMadeIt) {
  for (EaseKind ease : {EaseKind::Linear, EaseKind::OutQuad, EaseKind::InOutElastic}) {
    SCOPED_TRACE(static_cast<int>(ease));
    value = 0.1f;
    journal.clear();
    auto tween = Tracked(0.7f, 1.0);
    tween->SetEase({ease, {}, {}});
    Frames(59);
    EXPECT_FALSE(tween->IsComplete());
    // One frame short, at 59/60 of the way, none of the three curves has landed on the end value
    // yet, so the exact match after frame 60 comes from the last step alone.
    EXPECT_NE(value, 0.7f);
    Frames(1);
    EXPECT_EQ(value, 0.7f) << "exactly the end value";
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(tween->IsActive()) << "auto-killed";
    Frames(5);
    // The killed tween gets no more updates: the five extra frames leave the count at 60.
    EXPECT_EQ(Count("update"), 60);
  }
}

// The order of creation matters here. The maker's object exists before the first tween creates the
// driver, so in frame 2 the new tween is already there when the driver runs, and the empty journal
// shows that it was not moved. Its 60 frames are then 3 to 62.
TEST_F(TweenTest, MadeInsideAFrameItFirstMovesInTheNext) {
  // A behaviour that runs before the driver in each frame and makes a tween
  // in the second one.
  struct Maker : engine::Behaviour {
    std::function<void()> make;
    void OnFrame() override {
      if (make && Owner().OwningEngine().Clock().frame_count == 2) make();
    }
  };
  auto maker = engine_->CreateObject("maker")->AddComponent<Maker>();
  float other = 0;
  // Ten seconds keep this tween running through the whole test, and its value proves that the
  // driver did work in the first two frames.
  Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 10);  // makes the driver
  std::shared_ptr<tweening::PropertyTween> tween;
  maker->make = [&] { tween = Tracked(1, 1.0); };
  Frames(2);
  ASSERT_NE(tween, nullptr);
  EXPECT_GT(other, 0) << "the driver ran after the maker";
  EXPECT_TRUE(journal.empty());
  Frames(59);
  EXPECT_FALSE(tween->IsComplete());
  Frames(1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenTest, MidwayALinearTweenIsHalfWay) {
  Tracked(10, 1.0);
  Frames(30);
  EXPECT_NEAR(value, 5.0f, 1e-5f);
}

// A delay of 0.5 s is 30 frames. Frame 30 ends it exactly, so the tween starts there with no time
// of its own played: start and update both fire, but the value stays at 0.5. The full second
// follows, which makes 90 frames in all.
TEST_F(TweenTest, DelayComesFirstAndTheTweenStartsFromTheValueThen) {
  auto tween = Tracked(1, 1.0);
  tween->SetDelay(0.5);
  Frames(29);
  EXPECT_TRUE(journal.empty()) << "nothing before the delay is over";
  value = 0.5f;  // changed during the delay: the start is read when it starts
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update"}));
  EXPECT_EQ(value, 0.5f);
  Frames(59);
  EXPECT_FALSE(tween->IsComplete());
  Frames(1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Count("complete"), 1);
}

// Loops are 30 frames long and Duration counts both of them. The value is 0.5 at frame 15, 1 at
// 30, 0.5 again at 45 and 0 at 60, so an even number of loops completes on the start value, not on
// the end value.
TEST_F(TweenTest, BackAndForthLoopsReturnToTheStart) {
  auto tween = Tracked(1, 0.5);
  tween->SetLoops(2, LoopKind::BackAndForth);
  EXPECT_DOUBLE_EQ(tween->Duration(), 1.0);
  Frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Frames(15);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Count("loop"), 1);
  EXPECT_EQ(tween->CompletedLoops(), 1);
  Frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Frames(15);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(Count("loop"), 2);
  EXPECT_EQ(Count("complete"), 1);
}

// An incremental loop begins where the last one ended, so three loops to 1 reach 3.
TEST_F(TweenTest, IncrementalLoopsCarryOnAndRestartingOnesJumpBack) {
  auto incremental = Tracked(1, 0.5);
  incremental->SetLoops(3, LoopKind::Incremental);
  Frames(90);
  EXPECT_EQ(value, 3.0f);

  // Put back before the second tween starts, because a tween takes its start from the value it
  // finds then.
  value = 0;
  auto restarting = Tracked(1, 0.5);
  restarting->SetLoops(3, LoopKind::Restart);
  // Frame 31 is one frame into the second loop of 30, hence 1/30.
  Frames(31);
  EXPECT_NEAR(value, 1.0f / 30, 1e-5f) << "the second loop began again at 0";
  Frames(59);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, EndlessLoopsPlayOnUntilCompleted) {
  auto tween = Tracked(1, 0.5);
  tween->SetLoops(-1);
  Frames(200);
  EXPECT_TRUE(tween->IsPlaying());
  // 200 frames at 30 a loop are 6 whole loops and 20 frames of the seventh. Complete then jumps to
  // the end of that loop and kills the tween, endless or not.
  EXPECT_EQ(tween->CompletedLoops(), 6);
  tween->Complete();
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(Count("complete"), 1);
}

// Positions too many loops along for a whole number of them (a huge go-to, a
// tiny loop) count as very many loops; completing still ends the current one.
TEST_F(TweenTest, EndlessLoopsFarAlongCompleteAtTheEndOfALoop) {
  struct Case {
    const char* what;
    double loop_seconds;
    double go_to;  // 0: only the frames
  };
  // The positions in loops are about 1e300, infinity, 1/30 s over 1e-300 s, and 1e10 over 1e-300,
  // which is too large for a double. None of them fits an int, so the count of loops must stop at
  // INT32_MAX.
  const Case cases[] = {{"a go-to far along", 1, 1e300},
                        {"a go-to to infinity", 1, INFINITY},
                        {"tiny loops", 1e-300, 0},
                        {"tiny loops and a go-to", 1e-300, 1e10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    auto tween = Tracked(1, c.loop_seconds);
    tween->SetLoops(-1);
    Frames(2);
    if (c.go_to > 0) tween->GoTo(c.go_to, true);
    EXPECT_EQ(tween->CompletedLoops(), INT32_MAX);
    tween->Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Count("complete"), 1);
  }
}

// At scale 0.5 the 60 frames give the scaled tween half a second, while the unscaled one gets the
// full second and ends.
TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
  Tweens::SetTimeScale(0.5);
  float unscaled_value = 0;
  auto unscaled =
      Tweens::To([&] { return unscaled_value; }, [&](float v) { unscaled_value = v; }, 1, 1.0);
  unscaled->SetEase({EaseKind::Linear, {}, {}});
  unscaled->SetUnscaledTime(true);
  Tracked(1, 1.0);
  Frames(60);
  EXPECT_EQ(unscaled_value, 1.0f);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  Frames(60);
  EXPECT_EQ(value, 1.0f);
}

// A loop of 3/60 s takes three frames. The update of a frame comes before its loop entry, and the
// last frame adds complete and then kill. Start is not repeated for the second loop.
TEST_F(TweenTest, CallbacksComeInOrder) {
  auto tween = Tracked(1, 3.0 / 60);
  tween->SetLoops(2);
  Frames(6);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"start", "update", "update", "update", "loop", "update",
                                      "update", "update", "loop", "complete", "kill"}));
}

TEST_F(TweenTest, PauseRewindRestartAndGoTo) {
  auto tween = Tracked(1, 1.0);
  // With auto-kill on, the first completion would end the tween and leave nothing to rewind or
  // restart.
  tween->SetAutoKill(false);
  Frames(30);
  tween->Pause();
  Frames(30);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  EXPECT_EQ(Tweens::PlayingCount(), 0);
  EXPECT_EQ(Tweens::TotalCount(), 1);
  // Going to a position sets the value at once but does not resume a paused tween. From 0.25 s,
  // the 45 frames after Play cover the remaining 0.75 s.
  tween->GoTo(0.25);
  EXPECT_NEAR(value, 0.25f, 1e-6f);
  EXPECT_FALSE(tween->IsPlaying());
  tween->Play();
  Frames(45);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(tween->IsActive()) << "no auto-kill: it stays to be played again";
  EXPECT_TRUE(tween->IsComplete());
  tween->Rewind();
  EXPECT_EQ(value, 0.0f);
  Frames(10);
  EXPECT_EQ(value, 0.0f) << "rewound tweens wait";
  tween->Restart();
  Frames(60);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Count("complete"), 2);
  EXPECT_EQ(Count("start"), 1) << "started once";
}

// Relative adds the end to the start: 2 + 3 = 5. ComeFrom swaps the two ends, so the tween runs
// from 8 back to the 2 it found.
TEST_F(TweenTest, RelativeAndComeFrom) {
  value = 2;
  auto relative = Tracked(3, 1.0);
  relative->SetRelative(true);
  Frames(60);
  EXPECT_EQ(value, 5.0f);

  value = 2;
  auto from = Tracked(8, 1.0);
  from->ComeFrom();
  EXPECT_EQ(value, 8.0f) << "jumps to where it comes from at once";
  Frames(60);
  EXPECT_EQ(value, 2.0f);
}

// Endless loops of no length must not spin: the tween takes its end value and completes once, in
// one frame.
TEST_F(TweenTest, ZeroDurationEndsOnItsFirstFrame) {
  auto tween = Tracked(4, 0);
  tween->SetLoops(-1);
  Frames(1);
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(Count("complete"), 1);
}

// A negative duration, an empty getter and a negative time scale throw. A negative delay becomes 0
// and a loop count of 0 becomes 1, while -1 stays valid as endless.
TEST_F(TweenTest, BadSettingsAreRefusedOrClamped) {
  EXPECT_THROW(Tweens::To([] { return 0.0f; }, [](float) {}, 1, -1), std::invalid_argument);
  EXPECT_THROW(Tweens::To(
                   std::function<float()>{}, [](float) {}, 1, 1),
               std::invalid_argument);
  EXPECT_THROW(Tweens::SetTimeScale(-1), std::invalid_argument);
  auto tween = Tracked(1, 1.0);
  tween->SetDelay(-5);
  EXPECT_EQ(tween->Delay(), 0);
  tween->SetLoops(0);
  EXPECT_EQ(tween->Loops(), 1);
}

}  // namespace
}  // namespace tween_test
