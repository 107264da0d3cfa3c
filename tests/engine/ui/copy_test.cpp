// Copies of UI object trees: rectangles with their layout, and each UI kind
// with the settings it copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/scene_tree.h"

namespace {

using namespace engine::ui;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Every test copies a tree with Instantiate and reads the copy back. Those that build their own
// template leave item_ unused and at most take list_ as the parent.
class InstantiateTest : public uitest::UITest {
 protected:
  // item (rectangle) / label / icon (inactive), and a list 300 x 400 to copy into.
  void SetUp() override {
    // The base set-up comes first because everything below creates its objects through the
    // fixture's engine_.
    UITest::SetUp();
    item_ = engine_->CreateObject("item");
    auto rect = UIRectangle::Of(*item_);
    // Anchors at x 0 and 1 stretch the rectangle across its parent's width, so the size delta's 10
    // is added to that width. Both y anchors are 1, so the height is the delta's plain 20.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({5, -7});
    rect->SetSizeDelta({10, 20});
    item_->GetTransform().SetLocalScale({2, 2, 1});
    item_->GetTransform().SetLocalEulerAngles({0, 0, 30});
    // x and y repeat the anchored position, so the rectangle still reads 5, -7 afterwards; only
    // the depth of 3 is new, and it is checked separately in the copy.
    item_->GetTransform().SetLocalPosition({5, -7, 3});
    label_ = engine_->CreateObject("label", item_);
    label_->SetLocalPosition({1, 2, 0});
    icon_ = engine_->CreateObject("icon", label_);
    // An inactive leaf two levels down shows that copying goes through the whole tree and does not
    // skip what is switched off.
    icon_->SetActive(false);
    list_ = engine_->CreateObject("list");
    UIRectangle::Of(*list_)->SetSizeDelta({300, 400});
  }

  Ref<SceneObject> item_, label_, icon_, list_;
};

TEST_F(InstantiateTest, CopiesTheTreeWithItsPlacementAndRectangles) {
  // With a child already in the list, being the last child differs from being the only one, so the
  // check on the order means something.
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
  // The delta stays 10 while the width below comes from the new parent: 300 from the list plus 10
  // is 310.
  EXPECT_EQ(rect->SizeDelta(), (Vector2{10, 20}));
  // Under a wider parent the stretched rectangle is wider: the layout is copied, not the size.
  EXPECT_FLOAT_EQ(rect->LocalRect().width, 310);
  EXPECT_FLOAT_EQ(copy->LocalPosition().z, 3);
  EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().z, 30, 1e-3f);

  // Exactly one child at each level: the label and the icon are neither lost nor copied twice, and
  // each hangs from the copied parent.
  ASSERT_EQ(copy->Children().size(), 1u);
  auto label = copy->Children()[0];
  EXPECT_EQ(label->Name(), "label");
  EXPECT_EQ(label->LocalPosition(), (Vector3{1, 2, 0}));
  ASSERT_EQ(label->Children().size(), 1u);
  EXPECT_EQ(label->Children()[0]->Name(), "icon");
  // The item, its label and its icon make 3. A part of the copy attached to the original by
  // mistake would raise the count.
  EXPECT_EQ(testsupport::CountTree(*item_), 3);  // the original is untouched
}

// A list row template: its background image, label and fade come out of the
// copy as set, and the copy's settings are its own.
TEST_F(InstantiateTest, UIGraphicsAndGroupsCopyTheirVisibleSettings) {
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
  auto caption = engine_->CreateObject("caption", row)->AddComponent<Text>();
  caption->SetText("Level 7");
  caption->SetFontSize(30);
  caption->SetAlignment(TextAlignment::MiddleRight);
  caption->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  caption->SetVerticalOverflow(VerticalWrapMode::Overflow);
  caption->SetLineSpacing(1.5f);
  caption->SetColor({1, 0, 0, 1});
  // The enabled flag belongs to the component and not to the object, so it needs its own check
  // apart from the active state.
  caption->SetEnabled(false);

  auto copy = engine::Instantiate(*row, list_);
  auto image = copy->GetComponent<Image>();
  ASSERT_TRUE(image);
  // The copy must own a separate image; handing back the original's would pass all the value
  // checks that follow.
  EXPECT_NE(image, background);
  EXPECT_EQ(image->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_EQ(image->Type(), ImageType::Filled);
  EXPECT_EQ(image->GetFillMethod(), FillMethod::Vertical);
  EXPECT_EQ(image->FillOrigin(), 1);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_FALSE(image->FillClockwise());
  EXPECT_TRUE(image->PreserveAspect());
  // Adding an Image also brings the rectangle and renderer it needs. The copy has to reuse those
  // when it reaches them in the component list, or the counts would differ.
  EXPECT_EQ(copy->Components().size(), row->Components().size()) << "no second image or rectangle";
  auto faded = copy->GetComponent<CanvasGroup>();
  ASSERT_TRUE(faded);
  EXPECT_FLOAT_EQ(faded->Alpha(), 0.5f);
  EXPECT_FALSE(faded->Interactable());
  // This flag was not set on the original, so it reads its default of true between two flags that
  // were changed.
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

  // Changing the copy and then reading the original shows that text and colour are held separately
  // by the two.
  text->SetText("Level 8");
  image->SetColor({0, 0, 0, 1});
  EXPECT_EQ(caption->GetText(), "Level 7");
  EXPECT_EQ(background->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

// A list laid out by a group, its rows sized by layout elements and outlined.
TEST_F(InstantiateTest, LayoutKindsAndOutlinesCopyTheirSettings) {
  auto panel = engine_->CreateObject("panel");
  auto column = panel->AddComponent<VerticalLayoutGroup>();
  column->SetPadding({1, 2, 3, 4});
  column->SetChildAlignment(TextAlignment::LowerRight);
  column->SetSpacing(6);
  // Only one flag of each width and height pair is turned off, so a copy that mixed up the two
  // directions, or left the defaults, would fail the checks.
  column->SetChildControlWidth(false);
  column->SetChildForceExpandHeight(false);
  auto row_object = engine_->CreateObject("row", panel);
  auto row = row_object->AddComponent<HorizontalLayoutGroup>();
  // A negative spacing, which makes children overlap, has to come through as it is and not be
  // clamped to 0.
  row->SetSpacing(-2);
  auto size = row_object->AddComponent<LayoutElement>();
  // Three of the six sizes are set and three left alone, so the copy is tested both for carrying
  // values and for keeping sizes unset.
  size->SetIgnoreLayout(true);
  size->SetMinWidth(10);
  size->SetPreferredHeight(20);
  size->SetFlexibleWidth(2);
  auto outline = row_object->AddComponent<Outline>();
  outline->SetEffectColor({0, 1, 0, 1});
  outline->SetEffectDistance({3, -4});
  outline->SetUseGraphicAlpha(false);
  outline->SetEnabled(false);
  // The grid is created after the row, which makes it the panel's second child; the checks below
  // find both copies by that index.
  auto cells = engine_->CreateObject("cells", panel)->AddComponent<GridLayoutGroup>();
  cells->SetPadding({5, 6, 7, 8});
  cells->SetCellSize({40, 50});
  cells->SetSpacing({2, 3});
  cells->SetStartCorner(GridCorner::LowerRight);
  cells->SetStartAxis(GridAxis::Vertical);
  cells->SetConstraint(GridConstraint::FixedRowCount);
  cells->SetConstraintCount(3);

  // With a null parent the copy becomes a root object of its own, outside the panel.
  auto copy = engine::Instantiate(*panel, nullptr);
  ASSERT_EQ(copy->Children().size(), 2u);
  // The two linear groups share their settings, so the copy must be made as the original's own
  // kind and not as the other one.
  EXPECT_FALSE(copy->GetComponent<HorizontalLayoutGroup>()) << "a vertical group stays vertical";
  auto column_copy = copy->GetComponent<VerticalLayoutGroup>();
  ASSERT_TRUE(column_copy);
  EXPECT_EQ(column_copy->Padding(), (engine::RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(column_copy->ChildAlignment(), TextAlignment::LowerRight);
  EXPECT_FLOAT_EQ(column_copy->Spacing(), 6);
  EXPECT_FALSE(column_copy->ChildControlWidth());
  // The two flags that were not touched are still true, next to their false partners.
  EXPECT_TRUE(column_copy->ChildControlHeight());
  EXPECT_TRUE(column_copy->ChildForceExpandWidth());
  EXPECT_FALSE(column_copy->ChildForceExpandHeight());

  auto row_copy = copy->Children()[0];
  EXPECT_FALSE(row_copy->GetComponent<VerticalLayoutGroup>());
  ASSERT_TRUE(row_copy->GetComponent<HorizontalLayoutGroup>());
  EXPECT_FLOAT_EQ(row_copy->GetComponent<HorizontalLayoutGroup>()->Spacing(), -2);
  auto size_copy = row_copy->GetComponent<LayoutElement>();
  ASSERT_TRUE(size_copy);
  EXPECT_TRUE(size_copy->IgnoreLayout());
  EXPECT_FLOAT_EQ(size_copy->MinWidth(), 10);
  // -1 is how a size nobody set reads back. It must stay -1, since 0 would be a real size.
  EXPECT_FLOAT_EQ(size_copy->MinHeight(), -1);
  EXPECT_FLOAT_EQ(size_copy->PreferredWidth(), -1);
  EXPECT_FLOAT_EQ(size_copy->PreferredHeight(), 20);
  EXPECT_FLOAT_EQ(size_copy->FlexibleWidth(), 2);
  EXPECT_FLOAT_EQ(size_copy->FlexibleHeight(), -1);
  auto outline_copy = row_copy->GetComponent<Outline>();
  ASSERT_TRUE(outline_copy);
  EXPECT_EQ(outline_copy->EffectColor(), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(outline_copy->EffectDistance(), (Vector2{3, -4}));
  EXPECT_FALSE(outline_copy->UseGraphicAlpha());
  EXPECT_FALSE(outline_copy->Enabled());

  auto cells_copy = copy->Children()[1]->GetComponent<GridLayoutGroup>();
  ASSERT_TRUE(cells_copy);
  EXPECT_EQ(cells_copy->Padding(), (engine::RectOffset{5, 6, 7, 8}));
  EXPECT_EQ(cells_copy->CellSize(), (Vector2{40, 50}));
  EXPECT_EQ(cells_copy->Spacing(), (Vector2{2, 3}));
  EXPECT_EQ(cells_copy->StartCorner(), GridCorner::LowerRight);
  EXPECT_EQ(cells_copy->StartAxis(), GridAxis::Vertical);
  EXPECT_EQ(cells_copy->Constraint(), GridConstraint::FixedRowCount);
  EXPECT_EQ(cells_copy->ConstraintCount(), 3);
}

// A popup's own canvas: the copy is a canvas of its own, scaled and
// raycast as the original.
TEST_F(InstantiateTest, CanvasesCopyTheirSortingScalerAndRaycaster) {
  auto popup = engine_->CreateObject("popup");
  auto canvas = popup->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::WorldSpace);
  canvas->SetSortingOrder(7);
  // The canvas gets a factor of its own besides the scaler's, so the test can tell which of the
  // two is in force.
  canvas->SetScaleFactor(1.5f);
  auto scaler = popup->AddComponent<CanvasScaler>();
  scaler->SetMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({540, 960});
  // A match of 1 scales by height alone, so the reference width of 540 has no part in the factor
  // of 2 checked below.
  scaler->SetMatchWidthOrHeight(1);
  popup->AddComponent<GraphicRaycaster>();

  auto copy = engine::Instantiate(*popup, nullptr);
  auto canvas_copy = copy->GetComponent<Canvas>();
  ASSERT_TRUE(canvas_copy);
  EXPECT_EQ(canvas_copy->GetRenderMode(), RenderMode::WorldSpace);
  EXPECT_EQ(canvas_copy->SortingOrder(), 7);
  // The copy has no parent, so no canvas lies above it and it is a root.
  EXPECT_TRUE(canvas_copy->IsRootCanvas());
  // The creation order is not among the copied settings: the copy gets a later number of its own,
  // so two canvases with the same sorting order can still be told apart.
  EXPECT_GT(canvas_copy->CreationOrder(), canvas->CreationOrder());
  auto scaler_copy = copy->GetComponent<CanvasScaler>();
  ASSERT_TRUE(scaler_copy);
  EXPECT_EQ(scaler_copy->Mode(), ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler_copy->ReferenceResolution(), (Vector2{540, 960}));
  EXPECT_FLOAT_EQ(scaler_copy->MatchWidthOrHeight(), 1);
  EXPECT_FLOAT_EQ(canvas_copy->ScaleFactor(), 2) << "the copied scaler scales: 1920 / 960";
  // While enabled, the scaler hides the canvas's own factor. Disabling it brings that factor back
  // and shows that 1.5 was copied and not overwritten with 2.
  scaler_copy->SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas_copy->ScaleFactor(), 1.5f) << "the canvas's own factor, copied";
  auto raycaster = copy->GetComponent<GraphicRaycaster>();
  ASSERT_TRUE(raycaster);
  // The raycaster must work on the canvas beside it in the copy; one still aimed at the original
  // popup would test the wrong graphics.
  EXPECT_EQ(raycaster->TargetCanvas(), canvas_copy.get());
  EXPECT_EQ(copy->Components().size(), popup->Components().size());
}

// A list row template with controls: every control comes out of each copy,
// its references to the row's own parts point at the copy's parts, one to
// an object outside the row (the toggles' shared group) is kept, and the
// row's listeners stay with the original.
TEST_F(InstantiateTest, ARowTemplateKeepsItsControlsWithTheirPartsInTheCopy) {
  // The group sits under the list and not under the row, which is what makes the toggle's
  // reference to it point out of the copied tree.
  auto choices = engine_->CreateObject("choices", list_)->AddComponent<ToggleGroup>();
  auto row = engine_->CreateObject("row");
  auto background = row->AddComponent<Image>();
  auto button = row->AddComponent<Button>();
  button->SetTargetGraphic(background);
  int clicks = 0;
  button->OnClick().AddListener([&clicks] { ++clicks; });
  auto check = engine_->CreateObject("check", row);
  auto toggle = check->AddComponent<Toggle>();
  auto mark = engine_->CreateObject("mark", check)->AddComponent<Image>();
  toggle->SetGraphic(mark);
  toggle->SetGroup(choices);
  // A toggle that joins a group while on turns the others off, so the template is switched off to
  // let several copies share the group without changing each other.
  toggle->SetIsOn(false);
  auto volume = engine_->CreateObject("volume", row);
  auto slider = volume->AddComponent<Slider>();
  auto fill = UIRectangle::Of(*engine_->CreateObject("fill", volume));
  auto handle = UIRectangle::Of(*engine_->CreateObject("handle", volume));
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  slider->SetValue(0.25f);

  // Two copies are made from one template and both stay in the list, so the second pass also shows
  // that making and changing the first left the template as it was.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto copy = engine::Instantiate(*row, list_);
    auto button_copy = copy->GetComponent<Button>();
    ASSERT_TRUE(button_copy) << "the row's button";
    EXPECT_EQ(button_copy->TargetGraphic(), copy->GetComponent<Image>());
    // Click reports true because the copied button is usable; the count staying 0 then comes from
    // the missing listener and not from a refused click.
    EXPECT_TRUE(button_copy->Click());
    EXPECT_EQ(clicks, 0) << "a copy holds no listener";

    auto check_copy = copy->FindChild("check");
    auto toggle_copy = check_copy->GetComponent<Toggle>();
    ASSERT_TRUE(toggle_copy) << "the row's toggle";
    EXPECT_EQ(toggle_copy->GetGraphic(), check_copy->FindChild("mark")->GetComponent<Image>());
    EXPECT_EQ(toggle_copy->Group(), choices) << "the group outside the row is kept";
    EXPECT_FALSE(toggle_copy->IsOn());
    // The state has to reach the mark's renderer too: an off toggle shows its graphic with alpha
    // 0, even in a copy nobody has clicked.
    EXPECT_FLOAT_EQ(toggle_copy->GetGraphic()->Renderer().GetAlpha(), 0) << "shown off";
    const auto members = choices->Toggles();
    EXPECT_NE(std::find(members.begin(), members.end(), toggle_copy), members.end());
    // The template's toggle and the first copy's make 2 on the first pass, and the second copy's
    // makes 3.
    EXPECT_EQ(members.size(), 2u + i);

    auto volume_copy = copy->FindChild("volume");
    auto slider_copy = volume_copy->GetComponent<Slider>();
    ASSERT_TRUE(slider_copy) << "the row's slider";
    EXPECT_FLOAT_EQ(slider_copy->Value(), 0.25f);
    EXPECT_EQ(slider_copy->FillRect(), volume_copy->FindChild("fill")->GetComponent<UIRectangle>());
    EXPECT_EQ(slider_copy->HandleRect(),
              volume_copy->FindChild("handle")->GetComponent<UIRectangle>());
    // Moving the copy's slider to its end is what would expose a fill reference still pointing
    // into the template, whose fill must stay at 0.25.
    slider_copy->SetValue(1);
    EXPECT_FLOAT_EQ(slider_copy->FillRect()->AnchorMax().x, 1) << "the copy fills its own fill";
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f) << "and not the original's";
  }
}

// A group copied with its toggles keeps the original's choice untouched: the
// copy's toggles join the copy's group only once the copy is enabled.
TEST_F(InstantiateTest, TogglesCopiedWithTheirGroupLeaveTheOriginalsChoiceAlone) {
  auto panel = engine_->CreateObject("panel");
  auto group = panel->AddComponent<ToggleGroup>();
  auto first = engine_->CreateObject("first", panel)->AddComponent<Toggle>();
  auto second = engine_->CreateObject("second", panel)->AddComponent<Toggle>();
  first->SetGroup(group);
  // The second toggle is turned off before it joins; joining while on would turn the first one off
  // and change the choice under test.
  second->SetIsOn(false);
  second->SetGroup(group);

  auto copy = engine::Instantiate(*panel, nullptr);
  EXPECT_TRUE(first->IsOn());
  // The list is compared whole and in joining order. A copied toggle that had joined this group,
  // even briefly, could have turned the first one off, as it is copied in the on state.
  EXPECT_EQ(group->Toggles(), (std::vector<Ref<Toggle>>{first, second}));
  auto copied_group = copy->GetComponent<ToggleGroup>();
  auto copied_first = copy->FindChild("first")->GetComponent<Toggle>();
  auto copied_second = copy->FindChild("second")->GetComponent<Toggle>();
  // Here the group lies inside the copied tree, so the reference moves to the copy, unlike a group
  // outside the tree, which is kept.
  EXPECT_EQ(copied_first->Group(), copied_group);
  EXPECT_EQ(copied_group->Toggles(), (std::vector<Ref<Toggle>>{copied_first, copied_second}));
  EXPECT_TRUE(copied_first->IsOn());
  copied_second->SetIsOn(true);
  EXPECT_FALSE(copied_first->IsOn()) << "the copy's group keeps one on";
  EXPECT_TRUE(first->IsOn()) << "the original's is its own";

  // Membership follows the enabled state.
  copy->FindChild("second")->SetActive(false);
  // Deactivating the object takes its toggle out of the group but does not change the toggle's own
  // state, which is still on.
  EXPECT_EQ(copied_group->Toggles(), (std::vector<Ref<Toggle>>{copied_first}));
  // Turning this one on reaches only current members, so for the moment both toggles are on.
  copied_first->SetIsOn(true);
  EXPECT_TRUE(copied_second->IsOn()) << "not a member while inactive";
  // Activation makes the toggle join again. It is on, so it wins over the member chosen in the
  // meantime and the group is back to one.
  copy->FindChild("second")->SetActive(true);
  EXPECT_FALSE(copied_first->IsOn()) << "rejoining while on turns the others off";
}

}  // namespace
