// World transforms of the arm against values worked out by hand, and the
// skeleton's own operations on bones and slots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "skeleton/skeleton.h"
#include "tests/skeleton/arm_skeleton.h"

namespace {

using skeleton::Bone;
using skeleton::Skeleton;
using ::testing::HasSubstr;

struct World {
  float a, b, c, d, x, y;
};

void ExpectWorld(const Bone& bone, World w) {
  SCOPED_TRACE(bone.Name());
  EXPECT_NEAR(bone.A(), w.a, 1e-5);
  EXPECT_NEAR(bone.B(), w.b, 1e-5);
  EXPECT_NEAR(bone.C(), w.c, 1e-5);
  EXPECT_NEAR(bone.D(), w.d, 1e-5);
  EXPECT_NEAR(bone.WorldX(), w.x, 1e-4);
  EXPECT_NEAR(bone.WorldY(), w.y, 1e-4);
}

TEST(SkeletonPose, ChainInTheSetupPose) {
  auto skeleton = std::make_shared<Skeleton>(skeletontest::ArmData());
  auto& bones = skeleton->Bones();
  ExpectWorld(bones[0], {1, 0, 0, 1, 0, 0});
  // Turned 90 degrees: x axis up, y axis to the left.
  ExpectWorld(bones[1], {0, -1, 1, 0, 10, 0});
  // 20 along upper's x (up) from (10, 0); turned back by -90 and twice as long along x.
  ExpectWorld(bones[2], {2, 0, 0, 1, 10, 20});
  const auto p = bones[2].LocalToWorld({5, 3});
  EXPECT_NEAR(p.x, 20, 1e-4);
  EXPECT_NEAR(p.y, 23, 1e-4);
  EXPECT_NEAR(bones[1].WorldRotationX(), 90, 1e-4);
  EXPECT_NEAR(bones[2].WorldRotationX(), 0, 1e-4);
  EXPECT_NEAR(bones[2].WorldScaleX(), 2, 1e-5);
}

TEST(SkeletonPose, SkeletonPlacementIsTheRootsParent) {
  auto skeleton = std::make_shared<Skeleton>(skeletontest::ArmData());
  skeleton->x = 100;
  skeleton->scaleX = -1;  // mirrored about its own origin
  skeleton->UpdateWorldTransform();
  auto& bones = skeleton->Bones();
  ExpectWorld(bones[0], {-1, 0, 0, 1, 100, 0});
  ExpectWorld(bones[1], {0, 1, 1, 0, 90, 0});
  ExpectWorld(bones[2], {-2, 0, 0, 1, 90, 20});
  const auto p = bones[2].LocalToWorld({5, 3});
  EXPECT_NEAR(p.x, 80, 1e-4);  // the unmirrored (20, 23) seen from x = 100
  EXPECT_NEAR(p.y, 23, 1e-4);
}

TEST(SkeletonPose, ChildrenFollowAParentChangedLocally) {
  auto skeleton = std::make_shared<Skeleton>(skeletontest::ArmData());
  Bone& upper = *skeleton->FindBone("upper");
  upper.rotation = 0;
  upper.scaleY = 3;
  skeleton->UpdateWorldTransform();
  // upper now points along x, so lower sits at (30, 0). Its -90 turn points
  // its x axis down upper's -y, which upper stretches by 3: (0, -6).
  ExpectWorld(*skeleton->FindBone("lower"), {0, 1, -6, 0, 30, 0});
  upper.SetToSetupPose();
  skeleton->UpdateWorldTransform();
  ExpectWorld(*skeleton->FindBone("lower"), {2, 0, 0, 1, 10, 20});
}

TEST(SkeletonPose, AttachmentsBySlotAndName) {
  auto skeleton = std::make_shared<Skeleton>(skeletontest::ArmData());
  auto* hand = skeleton->FindSlot("hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->GetAttachment()->name, "open");
  EXPECT_EQ(skeleton->FindSlot("clip")->GetAttachment(), nullptr);

  skeleton->SetAttachment("hand", "fist");
  EXPECT_EQ(hand->GetAttachment()->name, "fist");
  skeleton->SetAttachment("hand", "");
  EXPECT_EQ(hand->GetAttachment(), nullptr);

  EXPECT_THROW(
      {
        try {
          skeleton->SetAttachment("hand", "body");  // another slot's attachment
        } catch (const std::invalid_argument& e) {
          EXPECT_THAT(e.what(), HasSubstr("slot \"hand\" has no attachment \"body\""));
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(skeleton->SetAttachment("foot", "open"), std::invalid_argument);
  EXPECT_THROW(hand->SetAttachment(skeleton->FindSlot("body")->GetAttachment()),
               std::invalid_argument);

  hand->color = {0, 0, 0, 0};
  skeleton->SetSlotsToSetupPose();
  EXPECT_EQ(hand->GetAttachment()->name, "open");
  EXPECT_EQ(hand->color, (engine::Color{1, 0.5f, 0, 0.5f}));
}

}  // namespace
