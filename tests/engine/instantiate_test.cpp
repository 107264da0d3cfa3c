// Copies of scene-object trees: structure, placement, UI rectangles and the
// components that copy themselves.

#include "engine/instantiate.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::UIRectangle;

// A behaviour that copies itself with its label and counts its enables.
class Tag : public engine::Behaviour, public engine::CopyableComponent {
 public:
  explicit Tag(std::string label) : label(std::move(label)) {}
  std::string label;
  int enables = 0;

  // Runs on the original and builds a new Tag on the target from the label, so the enable count is
  // not carried over. The label's copy is expected to end with a count of 0, which means OnEnable
  // must not run between adding the component and passing on the disabled state.
  void CopyOnto(SceneObject& target) const override {
    auto copy = target.AddComponent<Tag>(label);
    copy->SetEnabled(Enabled());
  }

 protected:
  void OnEnable() override { ++enables; }
};

class InstantiateTest : public enginetest::EngineTest {
 protected:
  // item (rect, Tag "root") / label (Recorder, Tag "label") / icon (inactive, Tag "icon")
  void SetUp() override {
    item_ = engine_->CreateObject("item");
    auto rect = UIRectangle::Of(*item_);
    // Anchors at (0, 1) and (1, 1) stretch the rectangle along the parent's top edge, so its width
    // is the parent's width plus the size delta.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({5, -7});
    rect->SetSizeDelta({10, 20});
    item_->GetTransform().SetLocalScale({2, 2, 1});
    item_->GetTransform().SetLocalEulerAngles({0, 0, 30});
    // The x and y repeat the anchored position set above, so the tests can expect (5, -7) there
    // and z = 3 beside it.
    item_->GetTransform().SetLocalPosition({5, -7, 3});
    item_->AddComponent<Tag>("root");
    label_ = engine_->CreateObject("label", item_);
    label_->SetLocalPosition({1, 2, 0});
    label_->AddComponent<enginetest::Recorder>("label", &journal_);
    label_->AddComponent<Tag>("label")->SetEnabled(false);
    icon_ = engine_->CreateObject("icon", label_);
    icon_->SetActive(false);
    icon_->AddComponent<Tag>("icon");
    list_ = engine_->CreateObject("list");
    // With the stretched anchors of item_, a copy placed under this 300 wide parent comes out at
    // 300 + 10 = 310.
    UIRectangle::Of(*list_)->SetSizeDelta({300, 400});
  }

  // Counts the object itself and everything below it. Inactive children count too, so the tree
  // under item_ gives 3 with the inactive icon.
  static int CountTree(const SceneObject& o) {
    int n = 1;
    for (auto& c : o.Children()) n += CountTree(*c);
    return n;
  }

  Ref<SceneObject> item_, label_, icon_, list_;
};

TEST_F(InstantiateTest, CopiesTheTreeWithItsPlacementAndRectangles) {
  // A child that is already there makes the order visible: the copy has to be added behind it.
  engine_->CreateObject("first", list_);
  auto copy = engine::Instantiate(*item_, list_);
  ASSERT_EQ(list_->Children().size(), 2u);
  EXPECT_EQ(list_->Children().back(), copy);  // the parent's last child
  EXPECT_NE(copy, item_);
  EXPECT_EQ(copy->Name(), "item");

  auto rect = copy->GetComponent<UIRectangle>();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
  EXPECT_EQ(rect->Pivot(), (Vector2{0, 1}));
  EXPECT_EQ(rect->AnchoredPosition(), (Vector2{5, -7}));
  EXPECT_EQ(rect->SizeDelta(), (Vector2{10, 20}));
  // Under a wider parent the stretched rectangle is wider: the layout is copied, not the size.
  EXPECT_FLOAT_EQ(rect->LocalRect().width, 310);
  EXPECT_FLOAT_EQ(copy->LocalPosition().z, 3);
  EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().z, 30, 1e-3f);

  ASSERT_EQ(copy->Children().size(), 1u);
  // From here on the children are checked by name and position, since the copied nodes are new
  // objects and cannot be compared with the originals.
  auto label = copy->Children()[0];
  EXPECT_EQ(label->Name(), "label");
  EXPECT_EQ(label->LocalPosition(), (Vector3{1, 2, 0}));
  ASSERT_EQ(label->Children().size(), 1u);
  EXPECT_EQ(label->Children()[0]->Name(), "icon");
  EXPECT_EQ(CountTree(*item_), 3);  // the original is untouched
}

TEST_F(InstantiateTest, CopiesOnlyComponentsThatCopyThemselves) {
  // Drops whatever the original Recorder wrote during set-up. The journal being empty further down
  // then shows that the copying itself triggered no Recorder callback.
  journal_.clear();
  // A null parent is allowed and makes the copy a root object.
  auto copy = engine::Instantiate(*item_, nullptr);
  EXPECT_EQ(copy->Parent(), nullptr);
  auto label = copy->Children()[0];
  auto icon = label->Children()[0];

  ASSERT_TRUE(copy->GetComponent<Tag>());
  EXPECT_EQ(copy->GetComponent<Tag>()->label, "root");
  // Exactly one enable: the copy goes through its own OnEnable once, and before any engine step
  // has run.
  EXPECT_EQ(copy->GetComponent<Tag>()->enables, 1);
  ASSERT_TRUE(label->GetComponent<Tag>());
  EXPECT_FALSE(label->GetComponent<Tag>()->Enabled());
  EXPECT_EQ(label->GetComponent<Tag>()->enables, 0);
  EXPECT_FALSE(label->GetComponent<enginetest::Recorder>());  // not copyable: left out
  EXPECT_TRUE(journal_.empty());

  // An inactive original gives an inactive copy whose components were never enabled.
  EXPECT_FALSE(icon->ActiveSelf());
  ASSERT_TRUE(icon->GetComponent<Tag>());
  EXPECT_EQ(icon->GetComponent<Tag>()->label, "icon");
  EXPECT_EQ(icon->GetComponent<Tag>()->enables, 0);
  icon->SetActive(true);
  // Activating the object later enables the component for the first time, so nothing was lost by
  // copying it while inactive.
  EXPECT_EQ(icon->GetComponent<Tag>()->enables, 1);
}

TEST_F(InstantiateTest, ACopyInsideItsOwnTreeCopiesTheTreeAsItWas) {
  // The target parent lies inside the tree being copied. The copy must hold the 3 original nodes
  // and not itself; item_ then counts 3 + 3 = 6. A walk that also visited newly added children
  // would go on into its own output.
  auto copy = engine::Instantiate(*item_, label_);
  EXPECT_EQ(copy->Parent(), label_.get());
  EXPECT_EQ(CountTree(*copy), 3);
  EXPECT_EQ(CountTree(*item_), 6);
  // Now the copy goes directly under the root that is being copied. The tree had 6 nodes when the
  // call began, the first copy among them, so the new one has 6 too.
  auto again = engine::Instantiate(*item_, item_);
  EXPECT_EQ(CountTree(*again), 6);
}

TEST_F(InstantiateTest, DestroyedOriginalOrParentIsAClearError) {
  auto gone = engine_->CreateObject("gone");
  engine_->Destroy(*gone);
  // The Ref still holds the object after Destroy, so it can be dereferenced here, and it is
  // Instantiate that must notice the destroyed state. A destroyed parent is an error as well,
  // unlike a null one, which asks for a root.
  EXPECT_THROW(engine::Instantiate(*gone, nullptr), std::invalid_argument);
  EXPECT_THROW(engine::Instantiate(*item_, gone), std::invalid_argument);
}

// A list row template: its background image, label and fade come out of the
// copy as set, and the copy's settings are its own.
TEST_F(InstantiateTest, UIGraphicsAndGroupsCopyTheirVisibleSettings) {
  using namespace engine::ui;
  auto row = engine_->CreateObject("row");
  auto background = row->AddComponent<Image>();
  background->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
  background->SetRaycastTarget(false);
  background->SetType(ImageType::Filled);
  background->SetFillMethod(FillMethod::Vertical);
  background->SetFillOrigin(1);
  background->SetFillAmount(0.25f);
  background->SetFillClockwise(false);
  background->SetPreserveAspect(true);
  auto group = row->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  group->SetInteractable(false);
  group->SetIgnoreParentGroups(true);
  // This keeps the Text component, not its object; the object stays reachable as the only child of
  // row.
  auto caption = engine_->CreateObject("caption", row)->AddComponent<Text>();
  caption->SetText("Level 7");
  caption->SetFontSize(30);
  caption->SetAlignment(TextAlignment::MiddleRight);
  caption->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  caption->SetVerticalOverflow(VerticalWrapMode::Overflow);
  caption->SetLineSpacing(1.5f);
  caption->SetColor({1, 0, 0, 1});
  // The enabled state has to travel along with the visible settings, and the copy is checked for
  // it below.
  caption->SetEnabled(false);

  auto copy = engine::Instantiate(*row, list_);
  auto image = copy->GetComponent<Image>();
  ASSERT_TRUE(image);
  EXPECT_NE(image, background);
  EXPECT_EQ(image->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_EQ(image->Type(), ImageType::Filled);
  EXPECT_EQ(image->GetFillMethod(), FillMethod::Vertical);
  EXPECT_EQ(image->FillOrigin(), 1);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_FALSE(image->FillClockwise());
  EXPECT_TRUE(image->PreserveAspect());
  // Comparing the counts catches a component that is created twice, for example once for the
  // layout and once more by an Image copying itself.
  EXPECT_EQ(copy->Components().size(), row->Components().size()) << "no second image or rectangle";
  auto faded = copy->GetComponent<CanvasGroup>();
  ASSERT_TRUE(faded);
  EXPECT_FLOAT_EQ(faded->Alpha(), 0.5f);
  EXPECT_FALSE(faded->Interactable());
  // This was never set on the original, so it shows that an untouched setting keeps its value
  // beside the changed ones.
  EXPECT_TRUE(faded->BlocksRaycasts());
  EXPECT_TRUE(faded->IgnoreParentGroups());

  ASSERT_EQ(copy->Children().size(), 1u);
  auto text = copy->Children()[0]->GetComponent<Text>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetText(), "Level 7");
  EXPECT_EQ(text->FontSize(), 30);
  EXPECT_EQ(text->Alignment(), TextAlignment::MiddleRight);
  EXPECT_EQ(text->HorizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->VerticalOverflow(), VerticalWrapMode::Overflow);
  EXPECT_FLOAT_EQ(text->LineSpacing(), 1.5f);
  EXPECT_EQ(text->GetColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(text->Enabled());

  // The writes go to the copy only after all its values were compared. The original's text and
  // colour must then stay as they were, which would fail if the two shared their settings.
  text->SetText("Level 8");
  image->SetColor({0, 0, 0, 1});
  EXPECT_EQ(caption->GetText(), "Level 7");
  EXPECT_EQ(background->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

}  // namespace
