// The demo build's skeleton file loads and plays.

#include <gtest/gtest.h>

#include "engine/io/whole_file.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"

namespace {

// Poses the demo hero with idle on track 0 and wave on track 1, both looping, and checks the hand
// slot at two track times, 0.95 and then 1.05 seconds.
TEST(DemoSkeleton, WavingHeroWavesAndClosesItsHand) {
  const auto file = std::filesystem::path(M3_DEMO_DIR) / "resources/skeletons/waving_hero.json";
  auto data = skeleton::ReadSkeletonJson(engine::ReadExistingFile(file), "waving_hero.json");
  // A file without idle ends the test here, before SetAnimation would throw for the unknown name.
  ASSERT_NE(data->FindAnimation("idle"), nullptr);
  auto hero = std::make_shared<skeleton::Skeleton>(data);
  skeleton::AnimationState state(std::make_shared<skeleton::AnimationStateData>(data));
  state.SetAnimation(0, "idle", true);
  state.SetAnimation(1, "wave", true);
  state.Update(0.95f);
  state.Apply(*hero);
  EXPECT_EQ(hero->FindSlot("hand")->GetAttachment()->name, "fist");
  state.Update(0.1f);  // looped: open again
  state.Apply(*hero);
  EXPECT_EQ(hero->FindSlot("hand")->GetAttachment()->name, "open");
}

}  // namespace
