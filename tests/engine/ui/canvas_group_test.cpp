/*
 * Checks how the alpha, interactable and raycast-blocking settings of canvas groups combine down a
 * parent chain, and how an image and a button obey the result. A table of cases drives one
 * parameterized test: each case puts up to four groups on a chain of three objects, then
 * EffectOfGroups is asked what reaches the lowest one. A separate test goes through a real image
 * and button under a single group, and pins the range that alpha is held to.
 */
#include "engine/ui/canvas_group.h"

#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::EffectOfGroups;
using engine::ui::GroupEffect;
using engine::ui::Image;
namespace {

// Groups on a chain root -> middle -> leaf; what reaches the leaf.
struct GroupSpec {
  // The defaults have no effect on the result: alpha 1 is neutral in a product and both flags let
  // everything through. A case therefore names only the fields it is about.
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool ignore_parents = false;
  bool enabled = true;
};

struct GroupCase {
  const char* name;
  // An empty optional adds no group at that level, unlike a spec with enabled set to false, which
  // adds one and switches it off. leaf_second goes on the same object as leaf.
  std::optional<GroupSpec> root, middle, leaf, leaf_second;
  GroupEffect expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of the raw bytes of the struct.
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name;
}

// Alphas multiply and a flag is true only if it is true in each group that counts. In the cut-off
// case the root's 0.1 and its false flags drop out, leaving 0.5 * 0.5 = 0.25 from middle and leaf.
const GroupCase kGroupCases[] = {
    {"NoGroups", {}, {}, {}, {}, {1, true, true}},
    {"AlphasMultiply",
     GroupSpec{.alpha = 0.5f},
     GroupSpec{.alpha = 0.5f},
     GroupSpec{.alpha = 0.8f},
     {},
     {0.2f, true, true}},
    {"TwoGroupsOnOneObject",
     {},
     {},
     GroupSpec{.alpha = 0.5f},
     GroupSpec{.alpha = 0.5f},
     {0.25f, true, true}},
    {"FlagsFromAnyLevel",
     GroupSpec{.interactable = false},
     GroupSpec{.blocks = false},
     {},
     {},
     {1, false, false}},
    {"IgnoreParentGroupsCutsOffAbove",
     GroupSpec{.alpha = 0.1f, .interactable = false, .blocks = false},
     GroupSpec{.alpha = 0.5f, .ignore_parents = true},
     GroupSpec{.alpha = 0.5f},
     {},
     {0.25f, true, true}},
    {"IgnoringGroupStillAppliesItself",
     {},
     GroupSpec{.interactable = false, .ignore_parents = true},
     {},
     {},
     {1, false, true}},
    {"DisabledGroupCountsForNothing",
     GroupSpec{.alpha = 0, .interactable = false, .blocks = false, .enabled = false},
     GroupSpec{.alpha = 0.5f},
     {},
     {},
     {0.5f, true, true}},
    {"DisabledIgnoringGroupDoesNotCutOff",
     GroupSpec{.alpha = 0.5f},
     GroupSpec{.ignore_parents = true, .enabled = false},
     {},
     {},
     {0.5f, true, true}},
};

class GroupCombination : public uitest::UITest, public ::testing::WithParamInterface<GroupCase> {
 protected:
  void Apply(const std::optional<GroupSpec>& spec, const Ref<SceneObject>& object) {
    if (!spec) return;
    auto group = object->AddComponent<CanvasGroup>();
    group->SetAlpha(spec->alpha);
    group->SetInteractable(spec->interactable);
    group->SetBlocksRaycasts(spec->blocks);
    group->SetIgnoreParentGroups(spec->ignore_parents);
    group->SetEnabled(spec->enabled);
  }
};

TEST_P(GroupCombination, EffectReachingTheLeaf) {
  const GroupCase& c = GetParam();
  auto root = engine_->CreateObject("root");
  auto middle = engine_->CreateObject("middle", root);
  auto leaf = engine_->CreateObject("leaf", middle);
  Apply(c.root, root);
  Apply(c.middle, middle);
  Apply(c.leaf, leaf);
  Apply(c.leaf_second, leaf);
  GroupEffect effect = EffectOfGroups(*leaf);
  EXPECT_NEAR(effect.alpha, c.expected.alpha, 1e-6f);
  EXPECT_EQ(effect.interactable, c.expected.interactable);
  EXPECT_EQ(effect.blocks_raycasts, c.expected.blocks_raycasts);
}

// GoogleTest accepts only unique names made of letters, digits and underscores here, which
// restricts what a new case may be called.
INSTANTIATE_TEST_SUITE_P(Cases, GroupCombination, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CanvasGroupTest : public uitest::UITest {};

TEST_F(CanvasGroupTest, GraphicsAndControlsFollowTheirGroups) {
  auto panel = engine_->CreateObject("panel");
  auto group = panel->AddComponent<CanvasGroup>();
  auto image = engine_->CreateObject("image", panel)->AddComponent<Image>();
  auto button = engine_->CreateObject("button", panel)->AddComponent<Button>();
  image->SetColor({1, 1, 1, 0.5f});
  image->Renderer().SetAlpha(0.5f);
  group->SetAlpha(0.4f);
  // Color, renderer and group each contribute a factor: 0.5 * 0.5 * 0.4 = 0.1.
  EXPECT_NEAR(image->EffectiveAlpha(), 0.1f, 1e-6f);

  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  group->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(button->Click());
  group->SetInteractable(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);

  // Out-of-range alphas are clamped to 0 and 1, whereas NaN has no nearest bound and is refused.
  group->SetAlpha(7);
  EXPECT_EQ(group->Alpha(), 1);
  group->SetAlpha(-1);
  EXPECT_EQ(group->Alpha(), 0);
  EXPECT_THROW(group->SetAlpha(NAN), std::invalid_argument);
}

}  // namespace
