// The skeletal runtime as the Lua game code sees it.

#include "skeleton/skeleton_lua.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "scripting/scripting.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/skeleton_renderer.h"
#include "tests/skeleton/arm_skeleton.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_engine.h"

namespace {

using ::testing::HasSubstr;

// The engine's kind of that name, as the registration left it.
const engine::ComponentKind* HandedKind(const std::string& name) {
  // Gives null when no kind has that name, so callers assert on the result before using it.
  return engine::FindComponentKind(name);
}

// Gives each test its own engine with arm.json among its resources, and a Lua environment that
// holds the same text in the global json.
class SkeletonLuaTest : public ::testing::Test {
 protected:
  SkeletonLuaTest() {
    std::filesystem::create_directories(engine / "resources");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a test can read it.
    std::ofstream(engine / "resources" / "arm.json") << skeletontest::kArmSkeleton;
    skeleton::RegisterLuaTypes();
    env = std::make_unique<scripting::LuaEnvironment>();
    env->SetGlobal("json", std::string(skeletontest::kArmSkeleton));
  }
  // The body of a destructor runs before the members are destroyed, so the environment is disposed
  // of while the engine still exists.
  ~SkeletonLuaTest() override { env->Dispose(); }

  template <class T>
  T Eval(const std::string& expression) {
    // The text is put after an assignment, so it must be an expression, not a statement. Its value
    // stays in the global result until the next call and would keep an object alive, so the tests
    // ask for plain numbers, strings and booleans.
    env->DoString("result = " + expression, "eval");
    return env->GetGlobal<T>("result");
  }

  // Members are destroyed in reverse order, so the engine, declared first, outlives the
  // environment.
  testsupport::TempEngine engine;
  std::unique_ptr<scripting::LuaEnvironment> env;
};

TEST_F(SkeletonLuaTest, PosesASkeletonThroughAnAnimationState) {
  // arm, state, entry and upper are globals because the Eval calls below run as separate chunks
  // and could not see locals. The script passes an animation once by name and once as an object,
  // to cover both forms. UpdateWorldTransform follows Apply because world positions such as worldX
  // are worked out from the bones' local values.
  env->DoString(R"(
    local asset = CS.Skeletal.SkeletonDataAsset("arm.json", json)
    local data = asset:GetSkeletonData()
    arm = CS.Skeletal.Skeleton(data)
    local mixes = CS.Skeletal.AnimationStateData(data)
    mixes:SetMix("idle", "wave", 1)
    state = CS.Skeletal.AnimationState(mixes)
    state:SetAnimation(0, "idle", true)
    entry = state:SetAnimation(0, data:FindAnimation("wave"), false)
    state:Update(0.5)
    state:Apply(arm)
    arm:UpdateWorldTransform()
    upper = arm:FindBone("upper")
  )",
                "pose");
  EXPECT_NEAR(Eval<double>("upper.rotation"), 127.5, 1e-3);
  EXPECT_EQ(Eval<std::string>("entry.Animation.Name"), "wave");
  EXPECT_EQ(Eval<std::string>("entry.MixingFrom.Animation.Name"), "idle");
  // Half a second into a mix of one second puts the blend at one half.
  EXPECT_NEAR(Eval<double>("entry.mixTime"), 0.5, 1e-6);
  EXPECT_EQ(Eval<double>("entry.mixDuration"), 1);
  EXPECT_EQ(Eval<double>("entry.Animation.Duration"), 2);
  EXPECT_EQ(Eval<bool>("entry.IsComplete"), false);
  EXPECT_EQ(Eval<int>("state:GetCurrent(0).TrackIndex"), 0);
  // Half way through the mix root's scale x is 1.5, so upper, 10 along it, is at 15.
  EXPECT_NEAR(Eval<double>("upper.worldX"), 15, 1e-4);
  EXPECT_EQ(Eval<int>("arm.Bones.Count"), 3);
  EXPECT_EQ(Eval<std::string>("arm.RootBone.Name"), "root");
  // The comparison is made in Lua, so only a boolean crosses to C++.
  EXPECT_EQ(Eval<bool>("arm:FindBone('leg') == nil"), true);
  EXPECT_EQ(Eval<std::string>("arm:FindSlot('hand').AttachmentName"), "open");
  env->DoString("arm:SetAttachment('hand', nil)", "hide");
  // Hiding the attachment with nil reads back as an empty string, not as nil.
  EXPECT_EQ(Eval<std::string>("arm:FindSlot('hand').AttachmentName"), "");
  // A bone keeps its skeleton alive.
  env->DoString("arm = nil; state = nil; collectgarbage()", "drop");
  // The rotation is read again only after the collection and this tick, so a bone that failed to
  // hold its skeleton would show it here.
  env->Tick();
  EXPECT_NEAR(Eval<double>("upper.rotation"), 127.5, 1e-3);
  env->DoString("upper = nil; entry = nil", "drop");
}

// Lua adds the two components through the kinds: an animation also counts as
// a renderer, a renderer is no animation.
TEST_F(SkeletonLuaTest, HandsOverTheComponentKindsLuaAdds) {
  const auto* renderer = HandedKind("Skeletal.SkeletonRenderer");
  const auto* animation = HandedKind("Skeletal.SkeletonAnimation");
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(animation, nullptr);
  // The operations of a kind may be unset, so they are checked before they are called.
  ASSERT_NE(renderer->add, nullptr);
  ASSERT_NE(animation->add, nullptr);
  ASSERT_NE(renderer->is, nullptr);
  ASSERT_NE(animation->is, nullptr);

  auto hero = engine->CreateObject("hero");
  auto added = animation->add(*hero);
  // The add operation returns a general component, so the cast checks the type really made.
  ASSERT_NE(std::dynamic_pointer_cast<skeleton::SkeletonAnimation>(added), nullptr);
  EXPECT_EQ(animation->get(*hero), added);
  EXPECT_EQ(renderer->get(*hero), added);
  EXPECT_TRUE(renderer->is(*added));

  // A second object is needed: on hero the animation would already answer for both kinds.
  auto prop = engine->CreateObject("prop");
  auto plain = renderer->add(*prop);
  ASSERT_NE(std::dynamic_pointer_cast<skeleton::SkeletonRenderer>(plain), nullptr);
  EXPECT_FALSE(animation->is(*plain));
  EXPECT_EQ(animation->get(*prop), nullptr);
}

TEST_F(SkeletonLuaTest, BadRequestsAreLuaErrors) {
  // Each pair is a Lua expression that must fail and a part of the message it must give.
  const std::pair<const char*, const char*> cases[] = {
      {"CS.Skeletal.SkeletonDataAsset('x', '{'):GetSkeletonData()", "not valid JSON"},
      {"CS.Skeletal.SkeletonDataAsset('x', '[]'):GetSkeletonData()", "must be an object"},
      {"CS.Skeletal.SkeletonDataAsset.Load('gone.json')", "no build resource is named"},
      {"CS.Skeletal.AnimationState(CS.Skeletal.AnimationStateData("
       "CS.Skeletal.SkeletonDataAsset('a', json):GetSkeletonData())):SetAnimation(0, 'jump', true)",
       "no animation is named \"jump\""},
      {"CS.Skeletal.Skeleton(CS.Skeletal.SkeletonDataAsset('a', json):GetSkeletonData())"
       ":SetAttachment('foot', 'x')",
       "no slot \"foot\""},
  };
  for (const auto& [call, message] : cases) {
    SCOPED_TRACE(call);
    // The function wrapper puts the whole expression inside pcall, constructors and lookups
    // included, so an error at any step lands in err and the chunk itself still succeeds.
    env->DoString(std::string("ok, err = pcall(function() return ") + call + " end)", "bad");
    EXPECT_FALSE(Eval<bool>("ok"));
    // An error value in Lua need not be a string, so tostring is applied before it is read.
    EXPECT_THAT(Eval<std::string>("tostring(err)"), HasSubstr(message));
  }
  // The globals could still hold the last error, so they are cleared and collected before the
  // fixture disposes of the environment.
  env->DoString("ok, err = nil, nil; collectgarbage()", "drop");
  env->Tick();
}

}  // namespace
