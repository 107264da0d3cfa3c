// Controls driven through the input source, the event system and the graphic
// raycaster: buttons clicked, sliders pressed, dragged and stepped, and scroll
// rectangles dragged and scrolled.

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rectangle.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_events_fixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::ScrollRectangle;
using engine::ui::Slider;
using engine::ui::SliderDirection;
using engine::ui::UIRectangle;
using uitest::UIEventsTest;
namespace {

TEST_F(UIEventsTest, ButtonClicksForAPressAndReleaseOverIt) {
  auto object = Box("button", {100, 100, 200, 100});
  Box("label", {0, 0, 200, 100}, object);  // the press lands on the label
  auto button = object->AddComponent<Button>();
  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });

  Input().SetMousePosition({150, 150});
  Input().PressMouseButton(0);
  engine_->Step();
  EXPECT_EQ(system_->CurrentSelectedObject(), object);
  EXPECT_EQ(clicks, 0);
  Input().ReleaseMouseButton(0);
  engine_->Step();
  EXPECT_EQ(clicks, 1);

  // Released somewhere else: no click.
  Input().PressMouseButton(0);
  engine_->Step();
  Input().SetMousePosition({600, 600});
  Input().ReleaseMouseButton(0);
  engine_->Step();
  EXPECT_EQ(clicks, 1);

  // The right button does not click.
  Input().SetMousePosition({150, 150});
  Input().PressMouseButton(1);
  Input().ReleaseMouseButton(1);
  engine_->Step();
  EXPECT_EQ(clicks, 1);

  // Submit clicks the selected button.
  Input().PressButton("Submit");
  engine_->Step();
  EXPECT_EQ(clicks, 2);
  Input().ReleaseButton("Submit");

  // Not interactable, itself or through a group: a tap neither clicks nor selects.
  system_->SetSelectedObject(nullptr);
  button->SetInteractable(false);
  Tap({150, 150});
  button->SetInteractable(true);
  auto group = object->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(system_->CurrentSelectedObject(), nullptr);
  group->SetInteractable(true);
  Tap({150, 150});
  EXPECT_EQ(clicks, 3);
}

// A slider spanning x 100 to 300: its fill lies in a fill area as wide as the
// slider, and the fill area is the track the pointer is measured along.
class SliderInputTest : public UIEventsTest {
 protected:
  void SetUp() override {
    UIEventsTest::SetUp();
    auto object = Box("slider", {100, 500, 200, 20});
    auto area = Box("fill area", {0, 0, 200, 20}, object, false);
    auto fill = Box("fill", {0, 0, 0, 0}, area);
    slider_ = object->AddComponent<Slider>();
    slider_->SetFillRect(fill->GetComponent<UIRectangle>());
  }
  void Press(float x) {
    Input().SetMousePosition({x, 510});
    Input().PressMouseButton(0);
    engine_->Step();
  }
  void MoveTo(float x) {
    Input().SetMousePosition({x, 510});
    engine_->Step();
  }
  void Release() {
    Input().ReleaseMouseButton(0);
    engine_->Step();
  }
  Ref<Slider> slider_;
};

TEST_F(SliderInputTest, PressAndDragSetTheValueAlongTheTrack) {
  Press(150);
  EXPECT_FLOAT_EQ(slider_->Value(), 0.25f);
  EXPECT_EQ(system_->CurrentSelectedObject(), slider_->OwnerRef());
  MoveTo(153);  // below the drag threshold, and still followed
  EXPECT_FLOAT_EQ(slider_->Value(), 0.265f);
  MoveTo(250);
  EXPECT_FLOAT_EQ(slider_->Value(), 0.75f);
  MoveTo(400);  // past the end: the pointer is still dragging the slider
  EXPECT_FLOAT_EQ(slider_->Value(), 1);
  MoveTo(50);
  EXPECT_FLOAT_EQ(slider_->Value(), 0);
  Release();

  slider_->SetDirection(SliderDirection::RightToLeft);
  Press(150);
  Release();
  EXPECT_FLOAT_EQ(slider_->Value(), 0.75f);

  slider_->SetInteractable(false);
  Press(250);
  MoveTo(290);
  Release();
  EXPECT_FLOAT_EQ(slider_->Value(), 0.75f);
}

TEST_F(SliderInputTest, MoveAlongItsAxisStepsTheSelectedSlider) {
  slider_->SetMaxValue(10);
  slider_->SetValue(5);
  system_->SetSelectedObject(slider_->OwnerRef());
  struct Step {
    const char* what;
    const char* axis;
    float input;
    float value;
  };
  const Step steps[] = {
      {"right", "Horizontal", 1, 6},
      {"left", "Horizontal", -1, 5},
      {"up: off its axis", "Vertical", 1, 5},
      {"right again", "Horizontal", 1, 6},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Input().SetAxis(step.axis, step.input);
    engine_->Step();
    Input().SetAxis(step.axis, 0);
    for (int i = 0; i < 10; ++i) engine_->Step();  // past the module's repeat wait
    EXPECT_FLOAT_EQ(slider_->Value(), step.value);
  }
  slider_->SetDirection(SliderDirection::RightToLeft);
  slider_->SetWholeNumbers(true);
  Input().SetAxis("Horizontal", 1);
  engine_->Step();
  EXPECT_FLOAT_EQ(slider_->Value(), 5);  // a step of 1, towards the minimum
}

// A 300 x 300 view at (100, 100) with a list 1000 high hanging from its top.
class ScrollInputTest : public UIEventsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    UIEventsTest::SetUp();
    auto view = Box("view", {100, 100, 300, 300});
    content_ = UIRectangle::Of(*Box("content", {0, 0, 300, 1000}, view));
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({0, 1});
    content_->SetPivot({0, 1});
    content_->SetAnchoredPosition({0, 0});
    scroll_ = view->AddComponent<ScrollRectangle>();
    scroll_->SetContent(content_);
    scroll_->SetHorizontal(false);
    scroll_->SetInertia(GetParam());
  }
  float Y() const { return content_->AnchoredPosition().y; }
  void MoveTo(float y) {
    Input().SetMousePosition({250, y});
    engine_->Step();
  }

  Ref<UIRectangle> content_;
  Ref<ScrollRectangle> scroll_;
};

TEST_P(ScrollInputTest, DragPastTheThresholdMovesTheContentAndInertiaCarriesIt) {
  MoveTo(150);
  Input().Scroll({0, -20});  // the wheel brings the content up by 20
  engine_->Step();
  EXPECT_FLOAT_EQ(Y(), 20);

  Input().PressMouseButton(0);
  engine_->Step();
  MoveTo(155);  // within the threshold
  EXPECT_FALSE(scroll_->Dragging());
  EXPECT_FLOAT_EQ(Y(), 20);
  MoveTo(170);  // the drag begins here
  EXPECT_TRUE(scroll_->Dragging());
  MoveTo(220);
  MoveTo(270);
  EXPECT_FLOAT_EQ(Y(), 120);
  Input().ReleaseMouseButton(0);
  engine_->Step();
  EXPECT_FALSE(scroll_->Dragging());

  float released = Y();
  for (int i = 0; i < 10; ++i) engine_->Step();
  if (GetParam())
    EXPECT_GT(Y(), released + 10);
  else
    EXPECT_FLOAT_EQ(Y(), released);

  // A new press stops the coasting content at once.
  Input().PressMouseButton(0);
  engine_->Step();
  float pressed = Y();
  for (int i = 0; i < 10; ++i) engine_->Step();
  EXPECT_FLOAT_EQ(Y(), pressed);
}

INSTANTIATE_TEST_SUITE_P(Inertia, ScrollInputTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
