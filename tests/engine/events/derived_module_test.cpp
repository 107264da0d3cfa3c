// A module derived from the standalone input module that feeds presses and
// drags of its own through the protected touch operations.

#include "tests/engine/events/events_fixture.h"

namespace {

using engine::EventRouting;
using engine::PointerEventData;
using engine::StandaloneInputModule;
using eventstest::EventsTest;
using eventstest::Journal;
using eventstest::PressListener;
using eventstest::Ref;
using eventstest::SceneObject;
using eventstest::Vector2;

// Tests call these methods directly instead of stepping the engine, so the journal holds just what
// one call causes.
class TouchFeeder : public StandaloneInputModule {
 public:
  // A touch of finger 0 at pos that has just begun; the press and release
  // flags the touch would give are replaced by the caller's.
  void Touch(Vector2 pos, bool pressed, bool released) {
    // Refresh comes first because the press handling works on the position and hit object stored
    // in the pointer data.
    ProcessTouchPress(*Refresh(pos), pressed, released);
  }

  // A drag event at pos to the nearest drag receiver under it.
  void Drag(Vector2 pos) {
    auto data = Refresh(pos);
    // The flag is set by hand, without a begin-drag event, so a listener for all drag kinds still
    // hears Drag alone.
    data->dragging = true;
    // The search starts at the hit object and climbs its parents, so an element without a drag
    // receiver passes the drag to its panel. It gives null when nothing is found, which also
    // clears the receiver of an earlier drag.
    data->pointerDrag =
        EventRouting::GetEventHandler<engine::DragReceiver>(data->pointerCurrentRaycast.object);
    EventRouting::Execute<engine::DragReceiver>(data->pointerDrag, *data);
  }

 private:
  // Returns the pointer data kept for the finger, not a fresh one: a reference taken from
  // PointerData(0) shows the values of later calls.
  Ref<PointerEventData> Refresh(Vector2 pos) {
    Input().simulateMouseWithTouches = true;
    engine::TouchRecord touch;
    touch.position = pos;
    bool ignored_pressed = false, ignored_released = false;
    // The two flags are outputs derived from the touch's phase; they are dropped here because the
    // callers pass their own.
    return GetTouchPointerEventData(touch, ignored_pressed, ignored_released);
  }
};

class DerivedModuleTest : public EventsTest {
 protected:
  // SetUp calls this, so the override is in effect by then. feeder_ and the base fixture's module_
  // end up as the same component, feeder_ keeping the type that has Touch and Drag.
  Ref<StandaloneInputModule> AddModule(SceneObject& object) override {
    feeder_ = object.AddComponent<TouchFeeder>();
    return feeder_;
  }
  Ref<TouchFeeder> feeder_;
};

TEST_F(DerivedModuleTest, FullTouchPressesAndReleasesInOrder) {
  auto button = Element("button", {100, 100, 100, 100});
  Listen<PressListener>(button);
  // With both flags set in one call, the press is handled before the release, and the release
  // still counts as a click.
  feeder_->Touch({150, 150}, true, true);
  EXPECT_EQ(Take(), (Journal{"button:PointerDown", "button:PointerUp", "button:PointerClick"}));
  EXPECT_TRUE(feeder_->Input().simulateMouseWithTouches);
}

TEST_F(DerivedModuleTest, SeparatePressAndReleaseClickOnlyOverThePressedElement) {
  auto button = Element("button", {100, 100, 100, 100});
  auto other = Element("other", {300, 100, 100, 100});
  Listen<PressListener>(button);
  Listen<PressListener>(other);
  feeder_->Touch({150, 150}, true, false);
  feeder_->Touch({150, 150}, false, true);
  feeder_->Touch({150, 150}, true, false);
  // The release lands on "other", but the up event goes to the element that was pressed. There is
  // no click, and "other" hears nothing.
  feeder_->Touch({350, 150}, false, true);
  EXPECT_EQ(Take(), (Journal{"button:PointerDown", "button:PointerUp", "button:PointerClick",
                             "button:PointerDown", "button:PointerUp"}));
}

TEST_F(DerivedModuleTest, TouchWithoutPressOrReleaseOnlyRefreshesThePointer) {
  auto button = Element("button", {100, 100, 100, 100});
  Listen<eventstest::AllListener>(button);
  feeder_->Touch({150, 150}, false, false);
  // Not even an enter event is sent, although the finger is now over the button.
  EXPECT_EQ(Take(), Journal{});
  auto finger = feeder_->PointerData(0);
  ASSERT_TRUE(finger);
  EXPECT_EQ(finger->position, (Vector2{150, 150}));
  EXPECT_EQ(finger->pointerCurrentRaycast.object, button);
  feeder_->Touch({20, 20}, false, false);
  // Read through the reference fetched before the second touch, which the refresh has updated in
  // place.
  EXPECT_EQ(finger->position, (Vector2{20, 20}));
  EXPECT_EQ(finger->pointerCurrentRaycast.object, nullptr);
}

TEST_F(DerivedModuleTest, DragSendsOnlyTheDragToTheNearestDragReceiver) {
  auto panel = Element("panel", {100, 100, 200, 200});
  // The point (160, 160) lies in both rectangles. The item is on top because it was added later,
  // yet it has no listener, so the panel receives the drag.
  auto item = Element("item", {150, 150, 50, 50}, panel);
  Listen<eventstest::DragListener>(panel);
  feeder_->Drag({160, 160});
  EXPECT_EQ(Take(), Journal{"panel:Drag"});
  auto finger = feeder_->PointerData(0);
  EXPECT_TRUE(finger->dragging);
  EXPECT_EQ(finger->pointerDrag, panel);
  feeder_->Drag({20, 20});  // nothing draggable there
  EXPECT_EQ(Take(), Journal{});
  EXPECT_EQ(finger->pointerDrag, nullptr);
}

}  // namespace
