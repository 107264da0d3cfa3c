// Toggles, dropdowns, input fields, scroll bars and the outline effect, driven
// through the input source where the player would drive them.

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/outline.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_events_fixture.h"

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::ContentType;
using engine::ui::Dropdown;
using engine::ui::Image;
using engine::ui::InputField;
using engine::ui::LineType;
using engine::ui::Outline;
using engine::ui::ScrollBar;
using engine::ui::ScrollBarDirection;
using engine::ui::Text;
using engine::ui::Toggle;
using engine::ui::ToggleGroup;
using uitest::UIEventsTest;

namespace {

// A new toggle starts on, so the first tap turns it off and the listener hears false, then true.
// The steps share the two toggles, and each relies on the state the one before left.
TEST_F(UIEventsTest, TogglesFlipOnATapAndAGroupKeepsOneOn) {
  auto a_object = Box("a", {100, 100, 100, 100});
  auto check = Box("check", {0, 0, 100, 100}, a_object)->GetComponent<Image>();
  auto a = a_object->AddComponent<Toggle>();
  a->SetGraphic(check);
  std::vector<bool> heard;
  a->OnValueChanged().AddListener([&](bool on) { heard.push_back(on); });

  Tap({150, 150});
  EXPECT_FALSE(a->IsOn());
  EXPECT_EQ(check->Renderer().GetAlpha(), 0) << "the checkmark hides";
  Tap({150, 150});
  EXPECT_TRUE(a->IsOn());
  EXPECT_EQ(check->Renderer().GetAlpha(), 1);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // The toggle is already on here, so setting it on again must add nothing to the two calls heard.
  a->SetIsOn(true);
  EXPECT_EQ(heard.size(), 2u) << "no change, no call";

  auto group = engine_->CreateObject("group")->AddComponent<ToggleGroup>();
  auto b = Box("b", {300, 100, 100, 100})->AddComponent<Toggle>();
  // Both toggles are on when they join. The group keeps the latest to join, so the order of these
  // two calls decides that b stays on and a goes off; a's listener hears that as well.
  a->SetGroup(group);
  b->SetGroup(group);
  EXPECT_FALSE(a->IsOn()) << "b joined on, so a went off";
  EXPECT_EQ(heard.back(), false);
  Tap({150, 150});
  EXPECT_TRUE(a->IsOn());
  EXPECT_FALSE(b->IsOn()) << "turning a on turned b off";
  Tap({150, 150});
  EXPECT_TRUE(a->IsOn()) << "the one on cannot be clicked off";
  // Until this call the group refuses to let its last toggle go off. Afterwards the same tap
  // leaves none on, since b went off earlier.
  group->SetAllowSwitchOff(true);
  Tap({150, 150});
  EXPECT_FALSE(group->AnyTogglesOn());

  // A destroyed member leaves the group.
  engine_->Destroy(*b);
  // The group's list is already shorter without a step in between.
  EXPECT_EQ(group->Toggles().size(), 1u);
  // The toggle is off at this point, so a tap that got through would turn it on; staying off shows
  // that it was ignored.
  a->SetInteractable(false);
  Tap({150, 150});
  EXPECT_FALSE(a->IsOn()) << "not interactable: no flip";
}

// The dropdown covers x 100..500, y 1000..1080, with y growing upwards, so a tap at (300, 1040)
// meets its middle. It starts at value 0, "red".
class DropdownTest : public UIEventsTest {
 protected:
  void SetUp() override {
    UIEventsTest::SetUp();
    auto object = Box("dropdown", {100, 1000, 400, 80});
    caption_ = Box("caption", {0, 0, 400, 80}, object, false)->AddComponent<Text>();
    dropdown_ = object->AddComponent<Dropdown>();
    dropdown_->SetCaptionText(caption_);
    dropdown_->AddOptions(std::vector<std::string>{"red", "green", "blue"});
    // Listening begins after the options are added, so heard_ holds only what a test itself
    // causes.
    dropdown_->OnValueChanged().AddListener([this](int v) { heard_.push_back(v); });
  }
  Ref<Text> caption_;
  Ref<Dropdown> dropdown_;
  std::vector<int> heard_;
};

TEST_F(DropdownTest, ATapOpensTheListBelowAndATapOnAnItemChoosesIt) {
  EXPECT_EQ(caption_->GetText(), "red");
  Tap({300, 1040});
  ASSERT_TRUE(dropdown_->IsExpanded());
  // Items of the dropdown's height, top to bottom below it: "blue" is the third.
  Tap({300, 1000 - 80 * 2 - 40});
  EXPECT_FALSE(dropdown_->IsExpanded());
  // Each item is 80 high and the list hangs from y 1000: "red" takes 920..1000, "green" 840..920,
  // "blue" 760..840. The tap at y 800 is the middle of "blue", index 2.
  EXPECT_EQ(dropdown_->Value(), 2);
  EXPECT_EQ(caption_->GetText(), "blue");
  EXPECT_EQ(heard_, (std::vector<int>{2}));
  // The dropdown reports itself closed before this step; the list's object need only be gone once
  // a frame has run.
  engine_->Step();
  EXPECT_EQ(engine_->Find("Dropdown List"), nullptr) << "the closed list is gone";

  // Open and closed again by taps on the dropdown: the value stays.
  Tap({300, 1040});
  Tap({300, 1040});
  EXPECT_FALSE(dropdown_->IsExpanded());
  EXPECT_EQ(heard_.size(), 1u);
}

// A tap outside the open list closes it and reaches nothing beneath: not the
// button there, not the value.
TEST_F(DropdownTest, ATapOutsideTheOpenListClosesItAndGoesNoFurther) {
  int clicks = 0;
  // The button covers x 600..800, y 200..400, clear of both the dropdown and its list, so the tap
  // at (700, 300) is outside the open list and in the button's middle.
  Box("beneath", {600, 200, 200, 200})
      ->AddComponent<engine::ui::Button>()
      ->OnClick()
      .AddListener([&] { ++clicks; });
  Tap({300, 1040});
  ASSERT_TRUE(dropdown_->IsExpanded());
  Tap({700, 300});
  EXPECT_FALSE(dropdown_->IsExpanded());
  EXPECT_EQ(clicks, 0) << "the blocker took the tap";
  EXPECT_EQ(dropdown_->Value(), 0);
  EXPECT_TRUE(heard_.empty());
  engine_->Step();
  EXPECT_EQ(engine_->Find("Dropdown Blocker"), nullptr);
  // Repeating the very same tap proves that the button can be reached there, so the zero clicks
  // before were the blocker's doing.
  Tap({700, 300});
  EXPECT_EQ(clicks, 1) << "with the list closed the button is reached again";
}

TEST_F(DropdownTest, TheValueIsKeptWithinTheOptions) {
  // Values outside the options go to the nearest end, 7 to 2 and -1 to 0, and listeners get the
  // value kept, not the one asked for.
  dropdown_->SetValue(7);
  EXPECT_EQ(dropdown_->Value(), 2);
  dropdown_->SetValue(-1);
  EXPECT_EQ(dropdown_->Value(), 0);
  EXPECT_EQ(heard_, (std::vector<int>{2, 0}));
  dropdown_->SetValueWithoutNotify(1);
  EXPECT_EQ(caption_->GetText(), "green");
  // These calls edit the option list directly, leaving only "red" while the value is still 1.
  // RefreshShownValue then brings the value back into range.
  dropdown_->Options()->pop_back();
  dropdown_->Options()->pop_back();
  dropdown_->RefreshShownValue();
  EXPECT_EQ(dropdown_->Value(), 0) << "clamped to what is left";
  dropdown_->ClearOptions();
  EXPECT_EQ(caption_->GetText(), "");
  EXPECT_EQ(heard_.size(), 2u) << "refreshing never notifies";
}

// One text given to a field, with what GetText returns (kept) and what the text component displays
// (shown). A limit of 0 means no limit.
struct FieldCase {
  ContentType type;
  LineType lines;
  int limit;
  std::string given, kept, shown;
};

TEST_F(UIEventsTest, InputFieldsFilterCutAndShowTheText) {
  // Limits and masks count characters, not bytes: "héll" is four, and "pässwd" shows six stars.
  // Filtering comes before the limit: "12a345" loses its letter first and is then cut to "123",
  // whereas cutting first would leave only "12". A minus is kept only in front, and a decimal
  // point only once.
  const FieldCase cases[] = {
      {ContentType::Standard, LineType::SingleLine, 4, "héllo wörld", "héll", "héll"},
      {ContentType::Standard, LineType::SingleLine, 0, "two\nlines", "twolines", "twolines"},
      {ContentType::Standard, LineType::MultiLineNewline, 0, "two\nlines", "two\nlines",
       "two\nlines"},
      {ContentType::IntegerNumber, LineType::SingleLine, 0, "-1-2a3", "-123", "-123"},
      {ContentType::DecimalNumber, LineType::SingleLine, 0, "3.1.4", "3.14", "3.14"},
      {ContentType::Alphanumeric, LineType::SingleLine, 0, "a_b é9", "ab9", "ab9"},
      {ContentType::Pin, LineType::SingleLine, 3, "12a345", "123", "***"},
      {ContentType::Password, LineType::SingleLine, 0, "pässwd", "pässwd", "******"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.given);
    auto object = engine_->CreateObject("field");
    auto shown = object->AddComponent<Text>();
    auto field = object->AddComponent<InputField>();
    field->SetCharacterLimit(c.limit);
    field->SetContentType(c.type);
    field->SetLineType(c.lines);
    field->SetTextComponent(shown);
    // The limit and both types are set before the text, so this single call passes through all of
    // them.
    field->SetText(c.given);
    EXPECT_EQ(field->GetText(), c.kept);
    EXPECT_EQ(shown->GetText(), c.shown);
  }
}

TEST_F(UIEventsTest, AnInputFieldEndsEditingWhenDeselected) {
  auto object = Box("field", {100, 100, 400, 80});
  auto placeholder = Box("hint", {0, 0, 400, 80}, object)->GetComponent<Image>();
  auto field = object->AddComponent<InputField>();
  field->SetPlaceholder(placeholder);
  std::vector<std::string> changed, ended;
  field->OnValueChanged().AddListener([&](std::string t) { changed.push_back(t); });
  field->OnEndEdit().AddListener([&](std::string t) { ended.push_back(t); });
  EXPECT_EQ(placeholder->Renderer().GetAlpha(), 1);

  Tap({200, 140});
  EXPECT_TRUE(field->IsFocused());
  field->SetText("name");
  // Setting the same text again is no change, so the listener hears "name" once.
  field->SetText("name");
  EXPECT_EQ(changed, (std::vector<std::string>{"name"}));
  EXPECT_EQ(placeholder->Renderer().GetAlpha(), 0) << "the hint hides behind text";
  EXPECT_TRUE(ended.empty());
  Tap({900, 1800});  // elsewhere: the field is deselected
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"name"}));
  // Editing already ended when the field lost the selection, so this call must not report the end
  // a second time.
  field->DeactivateInputField();
  EXPECT_EQ(ended.size(), 1u) << "ended once";
}

// A bar spanning x 100 to 500 whose handle is a fifth of it.
class ScrollBarTest : public UIEventsTest {
 protected:
  void SetUp() override {
    UIEventsTest::SetUp();
    auto object = Box("bar", {100, 100, 400, 40});
    auto handle = UIRectangle::Of(*Box("handle", {0, 0, 0, 0}, object));
    // The bar places its handle through the anchors, which the tests read back. With no size delta
    // the handle is exactly the span between them.
    handle->SetSizeDelta({0, 0});
    bar_ = object->AddComponent<ScrollBar>();
    bar_->SetHandleRect(handle);
    bar_->SetSize(0.2f);
    bar_->OnValueChanged().AddListener([this](float v) { heard_.push_back(v); });
  }
  using UIRectangle = engine::ui::UIRectangle;
  Ref<ScrollBar> bar_;
  std::vector<float> heard_;
};

// The handle is 0.2 of 400, or 80 wide, which leaves 320 of travel. Each change of input is
// followed by a step, so that a frame sees the press at 120 before the pointer moves.
TEST_F(ScrollBarTest, DraggingTheHandleMovesTheValueWithThePointer) {
  EXPECT_NEAR(bar_->HandleRect()->AnchorMax().x, 0.2f, 1e-6f);
  Input().SetMousePosition({120, 120});  // 20 into the handle
  Input().PressMouseButton(0);
  engine_->Step();
  Input().SetMousePosition({280, 120});
  engine_->Step();
  // The grabbed point stays under the pointer: the handle starts at 160 of 320.
  EXPECT_NEAR(bar_->Value(), 0.5f, 1e-4f);
  Input().SetMousePosition({900, 120});
  engine_->Step();
  EXPECT_EQ(bar_->Value(), 1) << "kept at the end";
  Input().ReleaseMouseButton(0);
  engine_->Step();
  // At value 1 the handle fills the last fifth of the track, so it starts at 0.8.
  EXPECT_NEAR(bar_->HandleRect()->AnchorMin().x, 0.8f, 1e-6f);
  ASSERT_FALSE(heard_.empty());
  EXPECT_EQ(heard_.back(), 1);

  // A press beside the handle pages towards it.
  Tap({150, 120});
  // One press moves the value by 0.2, the same as the bar's size, and not all the way to the
  // pointer.
  EXPECT_NEAR(bar_->Value(), 0.8f, 1e-4f);
}

TEST_F(ScrollBarTest, StepsAndDirectionsPlaceTheHandle) {
  // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 settles on 0.25.
  bar_->SetNumberOfSteps(5);
  bar_->SetValue(0.3f);
  EXPECT_EQ(bar_->Value(), 0.25f);
  bar_->SetDirection(ScrollBarDirection::RightToLeft);
  // The handle leaves 0.8 of the track free, and a quarter of that is 0.2. Measured from the
  // right, the handle spans 0.6..0.8; from the bottom, in the next case, it starts at 0.2.
  EXPECT_NEAR(bar_->HandleRect()->AnchorMin().x, 0.6f, 1e-6f) << "a quarter from the right";
  bar_->SetDirection(ScrollBarDirection::BottomToTop);
  EXPECT_NEAR(bar_->HandleRect()->AnchorMin().y, 0.2f, 1e-6f);
  EXPECT_EQ(bar_->HandleRect()->AnchorMax().x, 1) << "across the axis it spans the track";
  // NaN is rejected with an exception, unlike the out-of-range values a dropdown clamps.
  EXPECT_THROW(bar_->SetValue(std::nanf("")), std::invalid_argument);
}

TEST_F(UIEventsTest, AnOutlineDrawsFourShiftedCopiesUnderTheGraphic) {
  auto object = Box("framed", {0, 0, 10, 10});
  auto image = object->GetComponent<Image>();
  image->SetColor({1, 1, 1, 0.5f});
  auto outline = object->AddComponent<Outline>();
  outline->SetEffectColor({1, 0, 0, 1});
  outline->SetEffectDistance({2, 3});
  engine::Mesh plain, framed;
  // PopulateMesh gives the graphic alone, while BuildMesh also applies the outline, so the first
  // serves as the measure for the second.
  image->PopulateMesh(plain);
  image->BuildMesh(framed);
  const size_t n = plain.Vertices().size();
  // Four copies fill vertices 0 to 4n - 1 and the graphic follows from 4n. That order matters, as
  // later triangles are drawn over earlier ones.
  ASSERT_EQ(framed.Vertices().size(), 5 * n);
  EXPECT_EQ(framed.Triangles().size(), 5 * plain.Triangles().size());
  EXPECT_EQ(framed.Vertices()[0].x, plain.Vertices()[0].x + 2);
  EXPECT_EQ(framed.Vertices()[0].y, plain.Vertices()[0].y + 3);
  EXPECT_EQ(framed.Colors()[0], (Color{1, 0, 0, 0.5f})) << "with the graphic's alpha";
  EXPECT_EQ(framed.Vertices()[4 * n], plain.Vertices()[0]) << "the graphic itself last";
  EXPECT_TRUE(framed.Problem().empty());
  outline->SetEnabled(false);
  engine::Mesh again;
  image->BuildMesh(again);
  EXPECT_EQ(again.Vertices().size(), n) << "a disabled outline does nothing";
}

}  // namespace
