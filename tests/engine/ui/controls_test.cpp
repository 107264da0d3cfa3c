/*
 * Drives sliders, buttons and listener lists through direct calls, with no pointer input or engine
 * steps between a call and its check. Slider tests record each notification in a vector owned by
 * the test, so both the value and the number of notifications can be compared. The table of slider
 * steps runs on a single slider, so each row starts from the state the previous one left. The
 * remaining tests cover how a value is shown by anchors or a fill amount, and which listeners run
 * when the list or the button's state changes.
 */
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::ListenerList;
using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::Slider;
using engine::ui::SliderDirection;
using uitest::ExpectNear;
namespace {

class ControlsTest : public uitest::UITest {
 protected:
  // The listener keeps a reference to the caller's vector, so the vector has to outlive every
  // value change made on the slider.
  Ref<Slider> MakeSlider(std::vector<float>& seen) {
    auto slider = engine_->CreateObject("slider")->AddComponent<Slider>();
    slider->OnValueChanged().AddListener([&seen](float v) { seen.push_back(v); });
    return slider;
  }
};

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  std::vector<float> seen;
  auto slider = MakeSlider(seen);
  slider->SetMaxValue(10);
  EXPECT_TRUE(seen.empty());  // 0 stays 0

  // The actions are plain function pointers, so their lambdas capture nothing and reach the slider
  // only through the argument.
  struct Step {
    const char* what;
    void (*act)(Slider&);
    float value;
    std::vector<float> notified;  // this step's notifications
  };
  // Order matters here. Switching on whole numbers turns the 2.4 left by the row before into 2,
  // and the last row relies on the maximum of 8 set two rows earlier: 0.5 of 0 to 8 is 4.
  const Step steps[] = {
      {"set 5", [](Slider& s) { s.SetValue(5); }, 5, {5}},
      {"set 5 again", [](Slider& s) { s.SetValue(5); }, 5, {}},
      {"above max", [](Slider& s) { s.SetValue(12); }, 10, {10}},
      {"above max again", [](Slider& s) { s.SetValue(15); }, 10, {}},
      {"below min", [](Slider& s) { s.SetValue(-1); }, 0, {0}},
      {"fraction", [](Slider& s) { s.SetValue(2.4f); }, 2.4f, {2.4f}},
      {"whole numbers round it", [](Slider& s) { s.SetWholeNumbers(true); }, 2, {2}},
      {"rounds up", [](Slider& s) { s.SetValue(2.6f); }, 3, {3}},
      {"rounds to the same", [](Slider& s) { s.SetValue(3.2f); }, 3, {}},
      {"narrower range clamps", [](Slider& s) { s.SetMaxValue(2); }, 2, {2}},
      {"wider range keeps", [](Slider& s) { s.SetMaxValue(8); }, 2, {}},
      {"without notifying", [](Slider& s) { s.SetValueWithoutNotify(7); }, 7, {}},
      {"normalized", [](Slider& s) { s.SetNormalizedValue(0.5f); }, 4, {4}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    seen.clear();
    step.act(*slider);
    EXPECT_FLOAT_EQ(slider->Value(), step.value);
    EXPECT_EQ(seen, step.notified);
  }
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
  // NaN is refused before anything is stored, so the 4 from the last step is still there.
  EXPECT_THROW(slider->SetValue(NAN), std::invalid_argument);
  EXPECT_FLOAT_EQ(slider->Value(), 4);
}

TEST_F(ControlsTest, SliderMovesItsFillAndHandle) {
  std::vector<float> seen;
  auto slider = MakeSlider(seen);
  auto area = Rectangle("fill area", slider->OwnerRef(), {200, 20});
  auto fill = Rectangle("fill", ObjectOf(area));
  // With no size delta the fill is exactly as large as the span between its anchors, so moving the
  // anchors alone resizes it.
  fill->SetSizeDelta({0, 0});
  auto handle = Rectangle("handle", ObjectOf(area), {10, 10});
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  slider->SetValue(0.25f);
  ExpectNear(fill->AnchorMin(), {0, 0});
  ExpectNear(fill->AnchorMax(), {0.25f, 1});
  // The area is 200 wide around 0, so it starts at -100; a quarter of it is 50, which puts the
  // fill's right edge at -50.
  ExpectNear(engine::ToVector2(fill->WorldCorners()[2]), {-50, 10});
  ExpectNear(handle->AnchorMin(), {0.25f, 0});
  ExpectNear(handle->AnchorMax(), {0.25f, 1});

  slider->SetDirection(SliderDirection::RightToLeft);
  // The fill now grows from the right end, so its left anchor is 1 - 0.25 = 0.75 and its right one
  // stays at 1.
  ExpectNear(fill->AnchorMin(), {0.75f, 0});
  ExpectNear(fill->AnchorMax(), {1, 1});
  slider->SetDirection(SliderDirection::BottomToTop);
  ExpectNear(fill->AnchorMax(), {1, 0.25f});

  // A fill drawn as a filled image shows the value by its fill amount.
  slider->SetDirection(SliderDirection::LeftToRight);
  auto image = ObjectOf(fill)->AddComponent<Image>();
  image->SetType(ImageType::Filled);
  slider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.6f);
  // The anchors go back to the full area because the image does the cutting; shortening both would
  // show 0.6 of 0.6, or 0.36.
  ExpectNear(fill->AnchorMax(), {1, 1});
}

TEST_F(ControlsTest, ListenersAddRemoveAndRemoveAll) {
  auto button = engine_->CreateObject("button")->AddComponent<Button>();
  std::string calls;
  auto& click = button->OnClick();
  auto a = click.AddListener([&] { calls += "a"; });
  auto b = click.AddListener([&] { calls += "b"; });
  click.AddListener([&] { calls += "c"; });
  EXPECT_NE(a, b);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(calls, "abc");

  EXPECT_TRUE(click.RemoveListener(b));
  // An id works once: removing it again, or removing an id that was not handed out, reports false
  // and leaves the others in place.
  EXPECT_FALSE(click.RemoveListener(b));
  EXPECT_FALSE(click.RemoveListener(12345));
  calls.clear();
  click.Invoke();
  EXPECT_EQ(calls, "ac");

  click.RemoveAllListeners();
  EXPECT_EQ(click.ListenerCount(), 0u);
  calls.clear();
  button->Click();
  EXPECT_EQ(calls, "");
  EXPECT_THROW(click.AddListener(nullptr), std::invalid_argument);
}

// A listener that clears the list (as a close step does) stops the others at
// once; one added during a call waits for the next call.
TEST_F(ControlsTest, ListenersChangedDuringAnInvocation) {
  ListenerList<int> event;
  std::string calls;
  // This listener drops itself while it is still running and then uses its captures again, so the
  // list must keep the running callable alive until it returns.
  event.AddListener([&](int) {
    calls += "first ";
    event.RemoveAllListeners();
    event.AddListener([&](int v) { calls += "late" + std::to_string(v) + " "; });
  });
  event.AddListener([&](int) { calls += "second "; });
  event.Invoke(1);
  EXPECT_EQ(calls, "first ");
  event.Invoke(2);
  EXPECT_EQ(calls, "first late2 ");
}

TEST_F(ControlsTest, ButtonClicksOnlyWhenInteractableActiveAndEnabled) {
  auto object = engine_->CreateObject("button");
  auto button = object->AddComponent<Button>();
  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  // Each condition is switched off alone and restored before the next, so every refused click has
  // a single cause.
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  button->SetInteractable(true);
  object->SetActive(false);
  EXPECT_FALSE(button->Click());
  object->SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);
  // Invoking the event directly is code's own business and always calls.
  button->SetInteractable(false);
  button->OnClick().Invoke();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
