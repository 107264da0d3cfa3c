// The animator as settings: its layers with their states, its speed and its
// parameters written, read back and copied; a file's layers go through the
// checks AddState makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/instantiate.h"
#include "tests/support/kind_settings.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::Animator;

void SetAnimator(Animator& a) {
  a.SetEnabled(false);
  a.SetSpeed(0.5f);
  a.SetLayers({{"Body", {{"Idle", 1, 1, ""}, {"Jump", 0.5f, 2, "Idle"}}},
               {"Face", {{"Blink", 0.25f, -1, ""}}}});
  a.Parameters().SetFloat("height", 1.5f);
  a.Parameters().SetInteger("jumps", 3);
  a.Parameters().SetBool("grounded", true);
  a.Parameters().SetTrigger("hit");
}

std::vector<testsupport::KindCase> Cases() {
  return {testsupport::CaseOf<Animator>("Engine.Animator",
                                        [](Animator& a, const auto&) { SetAnimator(a); })};
}

class AnimatorSettingsTest : public ::testing::Test {
 protected:
  testsupport::TempEngine engine_;
};

TEST_F(AnimatorSettingsTest, WrittenAndReadBackWritesTheSameText) {
  for (const auto& c : Cases()) testsupport::ExpectFileRoundTrip(*engine_, c, nullptr);
}

TEST_F(AnimatorSettingsTest, CopiesKeepEverySetting) {
  for (const auto& c : Cases()) testsupport::ExpectCopyKeepsEverySetting(*engine_, c);
}

TEST_F(AnimatorSettingsTest, ACopyPlaysItsDefaultStatesAndKeepsItsParameters) {
  auto original = engine_->CreateObject("Hero");
  SetAnimator(*original->AddComponent<Animator>());
  auto copy = engine::Instantiate(*original, nullptr)->GetComponent<Animator>();
  ASSERT_TRUE(copy);
  copy->SetEnabled(true);
  engine_->Step();
  EXPECT_EQ(copy->CurrentStateName(0), "Idle");
  EXPECT_EQ(copy->CurrentStateName(1), "Blink");
  EXPECT_EQ(copy->LayerName(1), "Face");
  EXPECT_FLOAT_EQ(copy->Parameters().GetFloat("height"), 1.5f);
  EXPECT_EQ(copy->Parameters().GetInteger("jumps"), 3);
  EXPECT_TRUE(copy->Parameters().GetBool("grounded"));
  EXPECT_TRUE(copy->Parameters().GetTrigger("hit"));
}

TEST_F(AnimatorSettingsTest, RefusedLayersAndParametersLeaveNothingInTheScene) {
  Cases();  // registers the kind
  const std::pair<const char*, const char*> cases[] = {
      {R"("layers": [])", "an animator needs at least one layer"},
      {R"("layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}])",
       "the animator's layer \"L\" already has a state \"A\""},
      {R"("layers": [{"name": "L", "states": [{"name": "A", "length": -1}]}])",
       "a state's length must be 0 or more seconds"},
      {R"("parameters": [{"name": "p"}, {"name": "p", "type": "Bool"}])",
       "the animator parameter \"p\" is given twice"},
  };
  for (const auto& [setting, why] : cases) {
    SCOPED_TRACE(setting);
    const std::string text = R"({"format": "m3scene 1", "objects": [{"name": "Hero", )"
                             R"("components": [{"kind": "Engine.Animator", )" +
                             std::string(setting) + "}]}]}";
    const size_t before = engine_->RootObjects().size();
    try {
      engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(text, "hero"), nullptr, nullptr);
      ADD_FAILURE() << "loaded";
    } catch (const engine::SceneDataError& e) {
      EXPECT_EQ(e.Line("hero"), std::string("hero: Hero: Engine.Animator: ") + why);
    }
    engine_->Step();
    EXPECT_EQ(engine_->RootObjects().size(), before);
  }
}

TEST_F(AnimatorSettingsTest, RefusedLayersKeepTheOldOnes) {
  auto animator = engine_->CreateObject("Hero")->AddComponent<Animator>();
  animator->SetLayers({{"Body", {{"Idle", 1, 1, ""}}}});
  EXPECT_THROW(animator->SetLayers({{"Body", {{"Run", 1, 1, ""}}}, {"Bad", {{"X", -1, 1, ""}}}}),
               std::invalid_argument);
  ASSERT_EQ(animator->Layers().size(), 1u);
  EXPECT_EQ(animator->Layers()[0].states[0].name, "Idle");
}

}  // namespace
