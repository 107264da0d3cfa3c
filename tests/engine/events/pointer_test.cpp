// Mouse input through the standalone input module: presses, clicks, drags,
// hover and scroll.

#include <gmock/gmock.h>

#include "tests/engine/events/events_fixture.h"

namespace {

using engine::PointerEventData;
using eventstest::ClickListener;
using eventstest::DragListener;
using eventstest::DropListener;
using eventstest::EventsTest;
using eventstest::HoverListener;
using eventstest::Journal;
using eventstest::PressListener;
using eventstest::Ref;
using eventstest::SceneObject;
using eventstest::ScrollListener;
using eventstest::Vector2;

// ---------------------------------------------------------------- press sequences

// panel (draggable) holds button; bin takes drops; right is another button;
// group is clickable and holds a and b.
struct Board {
  // Of these only panel, button, bin, right and group get a listener in MakeBoard. A press on a or
  // b therefore has to find its receiver further up, at group.
  Ref<SceneObject> panel, button, bin, right, group, a, b;
  Ref<DragListener> panelDrag;
  Journal* journal;
};

struct PressCase {
  const char* name;
  // The press happens at path[0], each further point is a frame's move, and
  // the release follows in the frame after the last move. With no path the
  // press and release are both read by one frame at `at`.
  std::vector<Vector2> path;
  // Compared as a whole list, so an extra event or a changed order fails the case just as a
  // missing event does.
  Journal expected;
  // Runs after MakeBoard has attached its listeners and before the first frame, so a case can
  // still change how the board reacts to the press.
  std::function<void(Board&)> setup = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class PressSequences : public EventsTest, public ::testing::WithParamInterface<PressCase> {
 protected:
  Board MakeBoard() {
    Board s;
    // Points at the fixture's own journal, so it stays valid when the board is returned by value.
    s.journal = &journal_;
    // Rectangles are x, y, width, height. The button covers 150 to 200 on both axes, so (160, 160)
    // hits it while (110, 110) hits only the panel around it.
    s.panel = Element("panel", {100, 100, 200, 200});
    s.button = Element("button", {150, 150, 50, 50}, s.panel);
    s.bin = Element("bin", {400, 100, 100, 100});
    s.right = Element("right", {400, 300, 100, 100});
    s.group = Element("group", {100, 400, 300, 100});
    s.a = Element("a", {100, 400, 100, 100}, s.group);
    s.b = Element("b", {300, 400, 100, 100}, s.group);
    // The button itself has no drag listener. A press on it therefore makes the panel the drag
    // candidate, which is why one press yields both button:PointerDown and
    // panel:InitializePotentialDrag.
    s.panelDrag = Listen<DragListener>(s.panel);
    Listen<PressListener>(s.button);
    Listen<DropListener>(s.bin);
    Listen<PressListener>(s.right);
    Listen<ClickListener>(s.group);
    return s;
  }
};

TEST_P(PressSequences, DeliverTheEventsInOrder) {
  auto board = MakeBoard();
  if (GetParam().setup) GetParam().setup(board);
  auto& path = GetParam().path;
  // The position is set before the press so that the first frame reads both together. With a
  // single point the release is queued as well, and that one Step must handle press and release.
  Input().SetMousePosition(path[0]);
  Input().PressMouseButton(0);
  if (path.size() == 1) Input().ReleaseMouseButton(0);
  engine_->Step();
  // Each point gets its own Step, so each is seen as a separate movement. Two points after the
  // press give two panel:Drag entries in the drag cases.
  for (size_t i = 1; i < path.size(); ++i) {
    Input().SetMousePosition(path[i]);
    engine_->Step();
  }
  // The pointer does not move in the release frame, so that frame adds no further Drag; it brings
  // only the events that end the press or drag.
  if (path.size() > 1) {
    Input().ReleaseMouseButton(0);
    engine_->Step();
  }
  EXPECT_EQ(Take(), GetParam().expected);
  // Whatever path the press took, the pointer record must end up with no drag and no pressed
  // object, or the next press would start from stale state.
  auto mouse = module_->PointerData(engine::PointerInputModule::kMouseLeftId);
  ASSERT_TRUE(mouse);
  EXPECT_FALSE(mouse->dragging);
  EXPECT_EQ(mouse->pointerDrag, nullptr);
  EXPECT_EQ(mouse->PointerPress(), nullptr);
}

// A move of 5 units stays a click and one of 15 becomes a drag. In the drop case the step from 160
// to 175 gives BeginDrag, then PointerUp because the button loses its press, then Drag. The move
// to (420, 120) gives the second Drag, and the release over the bin gives Drop before EndDrag,
// with no PointerClick.
const PressCase kPressCases[] = {
    {"PressAndReleaseInOneFrameIsAClick",
     {{160, 160}},
     {"button:PointerDown", "panel:InitializePotentialDrag", "button:PointerUp",
      "button:PointerClick"}},
    {"MoveBelowTheThresholdIsStillAClick",
     {{160, 160}, {165, 160}, {165, 160}},
     {"button:PointerDown", "panel:InitializePotentialDrag", "button:PointerUp",
      "button:PointerClick"}},
    {"MovePastTheThresholdDragsAndDrops",
     {{160, 160}, {175, 160}, {420, 120}},
     {"button:PointerDown", "panel:InitializePotentialDrag", "panel:BeginDrag", "button:PointerUp",
      "panel:Drag", "panel:Drag", "bin:Drop", "panel:EndDrag"}},
    {"DragReleasedWhereNoDropReceiverIs",
     {{160, 160}, {175, 160}},
     {"button:PointerDown", "panel:InitializePotentialDrag", "panel:BeginDrag", "button:PointerUp",
      "panel:Drag", "panel:EndDrag"}},
    {"DragWithoutThresholdStartsAtTheFirstMovement",
     {{160, 160}, {161, 160}, {160, 160}},
     {"button:PointerDown", "panel:InitializePotentialDrag", "panel:BeginDrag", "button:PointerUp",
      "panel:Drag", "panel:Drag", "panel:EndDrag"},
     [](Board& s) {
       // The listener is called for the other drag kinds too, hence the check on kind. Clearing
       // the flag while the press is handled means it is in force when the 1 unit move to (161,
       // 160) arrives. Going back to (160, 160) is still a Drag, since a drag once begun does not
       // depend on the distance from the press.
       s.panelDrag->action = [](engine::EventKind kind, engine::BaseEventData& d) {
         if (kind == engine::EventKind::InitializePotentialDrag)
           static_cast<PointerEventData&>(d).useDragThreshold = false;
       };
     }},
    {"DraggedPressOnTheDragReceiverItselfIsNoClick",
     {{110, 110}, {125, 110}, {125, 110}},
     {"panel:InitializePotentialDrag", "panel:BeginDrag", "panel:Drag", "panel:EndDrag"},
     [](Board& s) { s.panel->AddComponent<ClickListener>(s.journal); }},
    {"ReleaseOverAnotherElementIsNoClick",
     {{160, 160}, {420, 320}, {420, 320}},
     {"button:PointerDown", "panel:InitializePotentialDrag", "panel:BeginDrag", "button:PointerUp",
      "panel:Drag", "panel:EndDrag"}},
    {"ReleaseOverAnotherButtonWithoutDragIsNoClick",
     {{420, 320}, {160, 160}},
     {"right:PointerDown", "right:PointerUp"}},
    {"LeavingAndComingBackBeforeTheReleaseIsAClick",
     {{420, 320}, {160, 160}, {420, 320}},
     {"right:PointerDown", "right:PointerUp", "right:PointerClick"}},
    {"ReleaseOverAnotherPartOfTheClickReceiverIsAClick",
     {{110, 410}, {310, 410}},
     {"group:PointerClick"}},
};

// The case name becomes the test name's suffix, so it must be unique in the table and hold only
// characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Cases, PressSequences, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- other buttons, clicks

TEST_F(EventsTest, QuickPressesOnTheSameReceiverCountUp) {
  auto button = Element("button", {0, 0, 100, 100});
  std::vector<int> counts;
  Listen<ClickListener>(button, [&](engine::EventKind, engine::BaseEventData& d) {
    counts.push_back(static_cast<PointerEventData&>(d).clickCount);
  });
  Input().SetMousePosition({10, 10});
  // Press and release take a frame each, and a frame lasts 0.1 s here, so one call moves the clock
  // on by 0.2 s.
  auto press_and_release = [&] {
    Input().PressMouseButton(0);
    engine_->Step();
    Input().ReleaseMouseButton(0);
    engine_->Step();
  };
  press_and_release();  // press at 0.0 s
  press_and_release();  // 0.2 s: within the multi-click time
  // Two calls have used four frames and these add three, so the next press comes at 0.7 s, half a
  // second after the one before. That is too late to continue the series, and the count falls back
  // to 1.
  for (int i = 0; i < 3; ++i) engine_->Step();
  press_and_release();  // 0.7 s: a new series
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(EventsTest, OtherMouseButtonsPressWithTheirOwnPointer) {
  auto button = Element("button", {0, 0, 100, 100});
  // One entry for each event the button receives, so the list shows that up and click carry the
  // same pointer id and button as the down before them.
  std::vector<std::pair<int, engine::PointerButton>> seen;
  Listen<PressListener>(button, [&](engine::EventKind, engine::BaseEventData& d) {
    auto& p = static_cast<PointerEventData&>(d);
    seen.emplace_back(p.pointerId, p.button);
  });
  Input().SetMousePosition({10, 10});
  Input().PressMouseButton(1);
  Input().ReleaseMouseButton(1);
  // The middle button is never released, so it contributes a PointerDown and nothing else. The
  // right button goes down and up within the same frame and still gives its full three events.
  Input().PressMouseButton(2);
  engine_->Step();
  EXPECT_EQ(Take(), (Journal{"button:PointerDown", "button:PointerUp", "button:PointerClick",
                             "button:PointerDown"}));
  using engine::PointerButton;
  EXPECT_EQ(seen, (std::vector<std::pair<int, PointerButton>>{{-2, PointerButton::Right},
                                                              {-2, PointerButton::Right},
                                                              {-2, PointerButton::Right},
                                                              {-3, PointerButton::Middle}}));
}

// ---------------------------------------------------------------- hover

std::vector<std::string> Names(const std::vector<Ref<SceneObject>>& objects) {
  // Each reference is dereferenced, so the list must not contain an empty one.
  std::vector<std::string> names;
  for (auto& o : objects) names.push_back(o->Name());
  return names;
}

TEST_F(EventsTest, HoverEntersAndExitsAlongTheHierarchy) {
  auto outer = Element("outer", {100, 100, 300, 300});
  auto inner = Element("inner", {150, 150, 100, 100}, outer);
  auto other = Element("other", {500, 100, 100, 100});
  // The canvas gets no listener. It shows up in the hovered lists below but never in the journal.
  for (auto& o : {outer, inner, other}) Listen<HoverListener>(o);

  struct Step {
    Vector2 at;
    Journal expected;
    std::vector<std::string> hovered;
  };
  // The steps share one pointer and build on each other. From (120, 120) to (160, 160) only inner
  // is entered, because outer is hovered already. Going on to other leaves inner before outer,
  // while the canvas, an ancestor of both sides, stays hovered. The last step arrives from empty
  // space, so inner is entered first and then outer.
  const Step steps[] = {
      {{50, 50}, {}, {}},
      {{120, 120}, {"outer:PointerEnter"}, {"outer", "Canvas"}},
      {{160, 160}, {"inner:PointerEnter"}, {"outer", "Canvas", "inner"}},
      {{120, 120}, {"inner:PointerExit"}, {"outer", "Canvas"}},
      {{160, 160}, {"inner:PointerEnter"}, {"outer", "Canvas", "inner"}},
      {{520, 120},
       {"inner:PointerExit", "outer:PointerExit", "other:PointerEnter"},
       {"other", "Canvas"}},
      {{50, 50}, {"other:PointerExit"}, {}},
      {{160, 160}, {"inner:PointerEnter", "outer:PointerEnter"}, {"inner", "outer", "Canvas"}},
  };
  for (auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.at.x) + "," + std::to_string(step.at.y));
    Input().SetMousePosition(step.at);
    engine_->Step();
    EXPECT_EQ(Take(), step.expected);
    auto mouse = module_->PointerData(engine::PointerInputModule::kMouseLeftId);
    // Only membership is checked here, so the order in which a chain was entered does not matter
    // to this comparison.
    EXPECT_THAT(Names(mouse->hovered), ::testing::UnorderedElementsAreArray(step.hovered));
    EXPECT_EQ(system_->IsPointerOverObject(), !step.hovered.empty());
  }
}

TEST_F(EventsTest, DestroyingTheHoveredObjectLeavesItsParentsHovered) {
  auto outer = Element("outer", {100, 100, 300, 300});
  auto inner = Element("inner", {150, 150, 100, 100}, outer);
  Listen<HoverListener>(outer);
  Listen<HoverListener>(inner);
  Input().SetMousePosition({160, 160});
  engine_->Step();
  // Drops the two enter events, so that the check after the destruction sees only what the
  // destruction itself causes.
  Take();
  engine_->Destroy(*inner);
  engine_->Step();
  // The destroyed object gets no exit, and outer gets neither an exit nor a second enter, although
  // it is now the object directly under the pointer.
  EXPECT_EQ(Take(), Journal{});
  auto mouse = module_->PointerData(engine::PointerInputModule::kMouseLeftId);
  EXPECT_EQ(mouse->pointerEnter, outer);
  EXPECT_EQ(Names(mouse->hovered), (std::vector<std::string>{"outer", "Canvas"}));
  // Leaving must still reach outer exactly once, which shows that its hover state survived the
  // loss of the child.
  Input().SetMousePosition({50, 50});
  engine_->Step();
  EXPECT_EQ(Take(), Journal{"outer:PointerExit"});
}

// ---------------------------------------------------------------- scroll

TEST_F(EventsTest, ScrollGoesToTheNearestScrollReceiverUnderThePointer) {
  auto list = Element("list", {100, 100, 200, 200});
  auto item = Element("item", {120, 120, 50, 50}, list);
  auto elsewhere = Element("elsewhere", {500, 100, 100, 100});
  Vector2 delta;
  Listen<ScrollListener>(list, [&](engine::EventKind, engine::BaseEventData& d) {
    delta = static_cast<PointerEventData&>(d).scrollDelta;
  });
  auto item_scroll = Listen<ScrollListener>(item);
  // With the item's own listener disabled the search passes it by and goes on to its parent, so
  // the list receives the scroll although the item is under the pointer.
  item_scroll->SetEnabled(false);

  Input().SetMousePosition({130, 130});
  Input().Scroll({0, -3});
  engine_->Step();
  EXPECT_EQ(Take(), Journal{"list:Scroll"});
  EXPECT_EQ(delta, (Vector2{0, -3}));

  // The journal is not taken again until the end of the test. The final check for a lone
  // item:Scroll therefore also proves that this idle frame and the scroll over elsewhere delivered
  // nothing.
  engine_->Step();  // no scroll this frame
  Input().SetMousePosition({520, 120});
  Input().Scroll({0, 1});
  engine_->Step();  // nothing there scrolls
  item_scroll->SetEnabled(true);
  Input().SetMousePosition({130, 130});
  // A purely horizontal delta counts as scrolling too, and with its listener enabled again the
  // item is now nearer than the list.
  Input().Scroll({2, 0});
  engine_->Step();
  EXPECT_EQ(Take(), Journal{"item:Scroll"});
}

}  // namespace
