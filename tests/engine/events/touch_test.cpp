// Touch input through the standalone input module, and touches that act as
// the mouse.

#include "tests/engine/events/events_fixture.h"

namespace {

using engine::PointerEventData;
using eventstest::DragListener;
using eventstest::DropListener;
using eventstest::EventsTest;
using eventstest::HoverListener;
using eventstest::Journal;
using eventstest::Listener;
using eventstest::PressListener;
using eventstest::Ref;
using eventstest::SceneObject;

using HoverPressListener =
    Listener<engine::PointerEnterReceiver, engine::PointerExitReceiver, engine::PointerDownReceiver,
             engine::PointerUpReceiver, engine::PointerClickReceiver>;

class TouchTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // With the mouse switched off, the pointer events in these tests come from the touches alone.
    Input().mousePresent = false;
  }
};

TEST_F(TouchTest, TapEntersPressesClicksAndLeaves) {
  auto button = Element("button", {100, 100, 100, 100});
  Listen<HoverPressListener>(button);
  Input().BeginTouch(0, {150, 150});
  engine_->Step();
  EXPECT_EQ(Take(), (Journal{"button:PointerEnter", "button:PointerDown"}));
  // The finger id given to BeginTouch is also the pointer id to ask the system about.
  EXPECT_TRUE(system_->IsPointerOverObject(0));
  engine_->Step();  // a finger that rests sends nothing
  EXPECT_EQ(Take(), Journal{});
  Input().EndTouch(0);
  engine_->Step();
  // Lifting the finger ends the hover as well as the press: unlike a mouse, a touch has no
  // position left once it is up, so the exit follows the click in the same frame.
  EXPECT_EQ(Take(), (Journal{"button:PointerUp", "button:PointerClick", "button:PointerExit"}));
  EXPECT_EQ(module_->PointerData(0), nullptr);  // a lifted finger's record is dropped
}

TEST_F(TouchTest, CancelledTouchEndsThePressWithoutAClick) {
  auto button = Element("button", {100, 100, 100, 100});
  Listen<PressListener>(button);
  Input().BeginTouch(0, {150, 150});
  engine_->Step();
  Input().CancelTouch(0);
  engine_->Step();
  // PressListener does record clicks, as the two-finger test shows, so the missing click here is a
  // real result. The Up is still sent, which lets a pressed object return to rest.
  EXPECT_EQ(Take(), (Journal{"button:PointerDown", "button:PointerUp"}));
}

TEST_F(TouchTest, FingerDragsPastTheThresholdAndDrops) {
  auto panel = Element("panel", {100, 100, 200, 200});
  auto bin = Element("bin", {400, 100, 100, 100});
  Listen<DragListener>(panel);
  Listen<DropListener>(bin);
  Input().BeginTouch(0, {150, 150});
  engine_->Step();
  // This is 5 units from the press point and must send no drag event. The next move ends 270 units
  // to the right, inside the bin, and brings BeginDrag and the single Drag together.
  Input().MoveTouch(0, {155, 150});  // within the threshold
  engine_->Step();
  Input().MoveTouch(0, {420, 120});
  engine_->Step();
  Input().EndTouch(0);
  engine_->Step();
  // The drop target hears of the drop before the dragged object hears that its drag ended.
  EXPECT_EQ(Take(), (Journal{"panel:InitializePotentialDrag", "panel:BeginDrag", "panel:Drag",
                             "bin:Drop", "panel:EndDrag"}));
}

TEST_F(TouchTest, EachFingerHasItsOwnPress) {
  auto left = Element("left", {0, 0, 100, 100});
  auto right = Element("right", {200, 0, 100, 100});
  std::vector<int> clicks;
  // The listener runs for press and release too, so the kind is checked before the pointer id is
  // read. Both listeners share the clicks vector, which therefore gives the order across the two
  // buttons.
  auto note = [&](engine::EventKind kind, engine::BaseEventData& d) {
    if (kind == engine::EventKind::PointerClick)
      clicks.push_back(static_cast<PointerEventData&>(d).pointerId);
  };
  Listen<PressListener>(left, note);
  Listen<PressListener>(right, note);
  Input().BeginTouch(0, {10, 10});
  Input().BeginTouch(1, {210, 10});
  engine_->Step();
  // The fingers are lifted in the opposite order to their start, so a press state shared between
  // them would click the wrong button or lose a click.
  Input().EndTouch(1);
  engine_->Step();
  Input().EndTouch(0);
  engine_->Step();
  EXPECT_EQ(Take(), (Journal{"left:PointerDown", "right:PointerDown", "right:PointerUp",
                             "right:PointerClick", "left:PointerUp", "left:PointerClick"}));
  EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

struct MouseSimulationCase {
  const char* name;
  bool touch_supported;
  bool simulate;
  std::vector<int> click_pointers;  // pointer ids the clicks carried
};

void PrintTo(const MouseSimulationCase& c, std::ostream* os) {
  *os << c.name;
}

// Built on EventsTest and not on TouchTest, so mousePresent keeps the fixture's setting; in one
// case the tap has to arrive as the mouse.
class TouchesAsMouse : public EventsTest,
                       public ::testing::WithParamInterface<MouseSimulationCase> {};

TEST_P(TouchesAsMouse, TapReachesTheButtonAsTouchOrMouse) {
  auto button = Element("button", {100, 100, 100, 100});
  std::vector<int> clicks;
  Listen<eventstest::ClickListener>(button, [&](engine::EventKind, engine::BaseEventData& d) {
    clicks.push_back(static_cast<PointerEventData&>(d).pointerId);
  });
  Input().touchSupported = GetParam().touch_supported;
  Input().simulateMouseWithTouches = GetParam().simulate;
  Input().BeginTouch(0, {150, 150});
  engine_->Step();
  Input().EndTouch(0);
  engine_->Step();
  // The extra step after the release would bring out a late or second click, as the whole list of
  // clicks is compared.
  engine_->Step();
  EXPECT_EQ(clicks, GetParam().click_pointers);
}

// Touch support wins over simulation: with both on, the tap clicks once as finger 0 and not a
// second time as the mouse. A simulated tap carries pointer id -1, and with both off no click
// arrives.
const MouseSimulationCase kMouseSimulationCases[] = {
    {"TouchDeviceTakesTouchesAsTouches", true, false, {0}},
    {"TouchDeviceWithSimulationStillTakesTouchesAsTouches", true, true, {0}},
    {"MouseOnlyModuleTakesSimulatedTouchesAsTheMouse", false, true, {-1}},
    {"MouseOnlyModuleWithoutSimulationSeesNothing", false, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TouchesAsMouse, ::testing::ValuesIn(kMouseSimulationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
