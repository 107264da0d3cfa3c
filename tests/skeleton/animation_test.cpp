// Timelines sampled at known times, and the animation state's tracks: set,
// queue, loop, mix, layer.

#include <gtest/gtest.h>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"
#include "tests/skeleton/arm_skeleton.h"

namespace {

using skeleton::AnimationState;
using skeleton::AnimationStateData;
using skeleton::Skeleton;

class AnimationTest : public ::testing::Test {
 protected:
  std::shared_ptr<skeleton::SkeletonData> data = skeletontest::ArmData();
  std::shared_ptr<Skeleton> arm = std::make_shared<Skeleton>(data);
  std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
  AnimationState state{mixes};

  const skeleton::Animation& Wave() const { return *data->FindAnimation("wave"); }
  skeleton::Bone& Bone(const char* name) { return *arm->FindBone(name); }
  void Step(float delta) {
    state.Update(delta);
    state.Apply(*arm);
  }
};

struct WaveSample {
  float time;
  bool loop;
  float upper_rotation;  // setup 90 plus the keyed angle
  float lower_x, lower_y;
  float root_scale_x, root_scale_y;
};

// The wave's keys: upper turns 0 -> 90 linearly over the first second, holds
// 90 (stepped) until 2 where it jumps to -90; lower moves (0,0) -> (10,-4)
// over two seconds; root's only scale key (2, 0.5) sits at 1.
TEST_F(AnimationTest, WaveSampledAtKnownTimes) {
  const WaveSample samples[] = {
      {0, false, 90, 20, 0, 2, 0.5f},        {0.5f, false, 135, 22.5f, -1, 2, 0.5f},
      {1, false, 180, 25, -2, 2, 0.5f},      {1.99f, false, 180, 29.95f, -3.98f, 2, 0.5f},
      {2, false, 0, 30, -4, 2, 0.5f},        {7, false, 0, 30, -4, 2, 0.5f},
      {2.5f, true, 135, 22.5f, -1, 2, 0.5f}, {-1, false, 90, 20, 0, 2, 0.5f},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(testing::Message() << "time " << s.time << (s.loop ? " looped" : ""));
    arm->SetToSetupPose();
    Wave().Apply(*arm, s.time, s.loop, 1);
    EXPECT_NEAR(std::remainder(Bone("upper").rotation - s.upper_rotation, 360.0f), 0, 1e-3);
    EXPECT_NEAR(Bone("lower").x, s.lower_x, 1e-3);
    EXPECT_NEAR(Bone("lower").y, s.lower_y, 1e-3);
    EXPECT_NEAR(Bone("root").scaleX, s.root_scale_x, 1e-5);
    EXPECT_NEAR(Bone("root").scaleY, s.root_scale_y, 1e-5);
  }
}

TEST_F(AnimationTest, AlphaMovesPartWayAndTurnsTheShortWay) {
  Bone("upper").rotation = 170;
  // idle keys upper at 90 + 30 = 120: half way from 170 is 145.
  data->FindAnimation("idle")->Apply(*arm, 0, false, 0.5f);
  EXPECT_NEAR(Bone("upper").rotation, 145, 1e-4);
  Bone("upper").rotation = -170;  // 190: the short way to 120 is down through 180
  data->FindAnimation("idle")->Apply(*arm, 0, false, 0.5f);
  EXPECT_NEAR(std::remainder(Bone("upper").rotation - 155, 360.0f), 0, 1e-3);
}

TEST_F(AnimationTest, AttachmentKeysSwitchSlots) {
  const auto& grab = *data->FindAnimation("grab");
  grab.Apply(*arm, 0.5f, false, 1);
  EXPECT_EQ(arm->FindSlot("hand")->GetAttachment()->name, "fist");
  grab.Apply(*arm, 1, false, 1);
  EXPECT_EQ(arm->FindSlot("hand")->GetAttachment(), nullptr);
}

TEST_F(AnimationTest, StatePosesFromTheSetupPoseAndHoldsTheEnd) {
  Bone("lower").y = 99;  // not keyed by idle: goes back to setup
  auto entry = state.SetAnimation(0, "wave", false);
  Step(0.5f);
  EXPECT_NEAR(Bone("upper").rotation, 135, 1e-3);
  EXPECT_FALSE(entry->IsComplete());
  Step(2);
  EXPECT_TRUE(entry->IsComplete());
  EXPECT_NEAR(entry->trackTime, 2.5f, 1e-6);
  EXPECT_NEAR(Bone("upper").rotation, 0, 1e-3);  // held at the last key
  EXPECT_EQ(state.GetCurrent(0), entry);

  entry->loop = true;
  Step(0);
  EXPECT_NEAR(Bone("upper").rotation, 135, 1e-3);  // 2.5 looped is 0.5

  state.SetAnimation(0, "idle", true);
  Step(0.1f);
  EXPECT_NEAR(Bone("upper").rotation, 120, 1e-3);
  EXPECT_NEAR(Bone("lower").y, 0, 1e-6);
}

TEST_F(AnimationTest, EntryAndStateTimeScalesMultiply) {
  auto entry = state.SetAnimation(0, "wave", false);
  entry->timeScale = 2;
  state.timeScale = 0.5f;
  Step(0.5f);
  EXPECT_NEAR(entry->trackTime, 0.5f, 1e-6);
}

TEST_F(AnimationTest, MixBlendsTheOldEntryOutOverTheMixDuration) {
  mixes->SetMix("idle", "wave", 1);
  state.SetAnimation(0, "idle", true);
  Step(0);
  auto wave = state.SetAnimation(0, "wave", false);
  ASSERT_NE(wave->MixingFrom(), nullptr);
  EXPECT_EQ(wave->MixingFrom()->GetAnimation()->name, "idle");
  EXPECT_EQ(wave->mixDuration, 1);

  Step(0.5f);  // half mixed: half of idle's 30, half of wave's 45 at 0.5
  EXPECT_NEAR(Bone("upper").rotation, 90 + 15 + 22.5f, 1e-3);
  // Keyed by wave only: half way from the setup pose.
  EXPECT_NEAR(Bone("lower").x, 20 + 0.5f * 2.5f, 1e-3);
  EXPECT_NEAR(Bone("root").scaleX, 1.5f, 1e-5);

  Step(0.6f);  // mixed through: idle is let go
  EXPECT_EQ(wave->MixingFrom(), nullptr);
  EXPECT_NEAR(Bone("upper").rotation, 180, 1e-3);
}

TEST_F(AnimationTest, PairsWithoutAMixUseTheDefaultMix) {
  mixes->defaultMix = 0.25f;
  mixes->SetMix("wave", "idle", 0);
  state.SetAnimation(0, "wave", true);
  EXPECT_EQ(state.SetAnimation(0, "idle", true)->mixDuration, 0);  // set to 0: a cut
  EXPECT_EQ(state.GetCurrent(0)->MixingFrom(), nullptr);
  EXPECT_EQ(state.SetAnimation(0, "wave", true)->mixDuration, 0.25f);
  EXPECT_THROW(mixes->SetMix("wave", "jump", 1), std::invalid_argument);
  EXPECT_THROW(mixes->SetMix("wave", "idle", -1), std::invalid_argument);
}

TEST_F(AnimationTest, QueuedEntriesStartAfterTheirDelayCarryingTheRest) {
  auto wave = state.SetAnimation(0, "wave", false);
  // Delay 0: when wave has played its 2 seconds.
  auto idle = state.AddAnimation(0, "idle", true, 0);
  EXPECT_EQ(idle->delay, 2);
  EXPECT_EQ(wave->Next(), idle);
  Step(1.5f);
  EXPECT_EQ(state.GetCurrent(0), wave);
  Step(0.7f);
  EXPECT_EQ(state.GetCurrent(0), idle);
  EXPECT_NEAR(idle->trackTime, 0.2f, 1e-5);
  EXPECT_NEAR(Bone("upper").rotation, 120, 1e-3);

  // A positive delay counts from the start of the entry before; two queued
  // entries passed in one long update both start.
  state.SetAnimation(0, "wave", false);
  state.AddAnimation(0, "idle", false, 0.5f);
  auto grab = state.AddAnimation(0, "grab", false, 0.25f);
  Step(1);
  EXPECT_EQ(state.GetCurrent(0), grab);
  EXPECT_NEAR(grab->trackTime, 0.25f, 1e-5);
}

TEST_F(AnimationTest, QueuedDelayMakesRoomForTheMix) {
  mixes->defaultMix = 0.5f;
  state.SetAnimation(0, "wave", false);
  auto idle = state.AddAnimation(0, "idle", true, 0);
  EXPECT_EQ(idle->delay, 1.5f);  // 2 less the mix, so the mix ends as wave ends
  Step(1.75f);
  EXPECT_EQ(state.GetCurrent(0), idle);
  ASSERT_NE(idle->MixingFrom(), nullptr);
  EXPECT_NEAR(idle->mixTime, 0.25f, 1e-5);
}

TEST_F(AnimationTest, HigherTracksLayerOverLowerOnes) {
  state.SetAnimation(0, "wave", false);
  auto top = state.SetAnimation(1, "idle", true);
  Step(0.5f);
  EXPECT_NEAR(Bone("upper").rotation, 120, 1e-3);  // track 1 keys upper fully
  EXPECT_NEAR(Bone("lower").x, 22.5f, 1e-3);       // only track 0 keys lower
  top->alpha = 0.5f;
  Step(0);
  EXPECT_NEAR(Bone("upper").rotation, 127.5f, 1e-3);  // half way from wave's 135
  state.ClearTrack(1);
  Step(0);
  EXPECT_NEAR(Bone("upper").rotation, 135, 1e-3);
}

TEST_F(AnimationTest, RefusesBadRequests) {
  EXPECT_THROW(state.SetAnimation(0, "jump", false), std::invalid_argument);
  EXPECT_THROW(state.SetAnimation(-1, "wave", false), std::invalid_argument);
  EXPECT_THROW(state.AddAnimation(AnimationState::kTrackLimit, "wave", false, 0),
               std::invalid_argument);
  EXPECT_EQ(state.TrackCount(), 0);
  EXPECT_EQ(state.GetCurrent(5), nullptr);
  auto other = std::make_shared<Skeleton>(skeletontest::ArmData());  // other data
  EXPECT_THROW(state.Apply(*other), std::invalid_argument);
}

}  // namespace
