// Selection and navigation: select and deselect, update-selected, and move,
// submit and cancel to the selected object.

#include "tests/engine/events/events_fixture.h"

namespace {

using engine::AxisEventData;
using engine::MoveDirection;
using eventstest::EventsTest;
using eventstest::Journal;
using eventstest::Listener;
using eventstest::NavigationListener;
using eventstest::PressListener;
using eventstest::Ref;
using eventstest::SceneObject;
using eventstest::SelectListener;

using SelectOnly = Listener<engine::SelectReceiver, engine::DeselectReceiver>;

// The rows run in order on one event system, so each step starts from the selection the row before
// it left behind; reordering them changes what is expected. Selecting b again and clearing an
// already empty selection both expect an empty journal, because an unchanged selection sends no
// events.
TEST_F(EventsTest, SelectionChangesSendDeselectThenSelect) {
  auto a = engine_->CreateObject("a");
  auto b = engine_->CreateObject("b");
  Listen<SelectOnly>(a);
  Listen<SelectOnly>(b);
  struct Step {
    Ref<SceneObject> select;
    Journal expected;
  };
  const Step steps[] = {
      {a, {"a:Select"}}, {b, {"a:Deselect", "b:Select"}},
      {b, {}},           {nullptr, {"b:Deselect"}},
      {nullptr, {}},     {a, {"a:Select"}},
  };
  for (auto& step : steps) {
    SCOPED_TRACE(step.select ? step.select->Name() : "nothing");
    system_->SetSelectedObject(step.select);
    EXPECT_EQ(Take(), step.expected);
    EXPECT_EQ(system_->CurrentSelectedObject(), step.select);
  }
  // The last row left a selected, so this destroys the current selection. The getter must then
  // give null rather than the dead object; whether a Deselect is sent here is not checked.
  engine_->Destroy(*a);
  EXPECT_EQ(system_->CurrentSelectedObject(), nullptr);
}

TEST_F(EventsTest, SelectingWhileSelectingIsRefused) {
  engine::LogCapture log;
  auto a = engine_->CreateObject("a");
  auto b = engine_->CreateObject("b");
  // The listener on a tries to move the selection to b from inside a's own Select event, while the
  // outer SetSelectedObject call is still running.
  Listen<SelectOnly>(a,
                     [&](engine::EventKind, engine::BaseEventData& d) { d.SetSelectedObject(b); });
  Listen<SelectOnly>(b);
  system_->SetSelectedObject(a);
  EXPECT_EQ(Take(), Journal{"a:Select"});
  EXPECT_EQ(system_->CurrentSelectedObject(), a);
  EXPECT_TRUE(log.Contains("Attempting to select b while already selecting an object."));
  // The flag must drop again once the outer call returns, or later selections would be refused as
  // well.
  EXPECT_FALSE(system_->AlreadySelecting());
}

TEST_F(EventsTest, PressOnAnythingButTheSelectionDeselectsIt) {
  auto a = Element("a", {0, 0, 100, 100});
  // This is a child of a without a listener. A press on it has to be traced up to a before the
  // system can tell that the selection was pressed.
  auto part = Element("part", {10, 10, 20, 20}, a);
  auto c = Element("c", {200, 0, 100, 100});
  Listen<SelectOnly>(a);
  struct Step {
    engine::Vector2 at;
    Journal expected;
  };
  const Step steps[] = {
      {{50, 50}, {}},               // the selected object itself
      {{15, 15}, {}},               // a part of it without a select receiver of its own
      {{250, 50}, {"a:Deselect"}},  // something else
  };
  for (auto& step : steps) {
    // Selecting a again puts every row on the same footing, and Take() throws away the Select this
    // may send, so only the effect of the press is compared.
    system_->SetSelectedObject(a);
    Take();
    Input().SetMousePosition(step.at);
    // Press and release both come before the single step, so the whole click has to be noticed
    // within one frame.
    Input().PressMouseButton(0);
    Input().ReleaseMouseButton(0);
    engine_->Step();
    EXPECT_EQ(Take(), step.expected);
  }
}

TEST_F(EventsTest, SelectedObjectGetsUpdateSelectedEveryFrame) {
  auto a = engine_->CreateObject("a");
  Listen<SelectListener>(a);
  system_->SetSelectedObject(a);
  engine_->Step();
  engine_->Step();
  // Select and Deselect come from the SetSelectedObject calls, UpdateSelected from the steps. Two
  // steps with a selection give two updates, and the third step, with nothing selected, adds none.
  system_->SetSelectedObject(nullptr);
  engine_->Step();
  EXPECT_EQ(Take(), (Journal{"a:Select", "a:UpdateSelected", "a:UpdateSelected", "a:Deselect"}));
}

TEST_F(EventsTest, FirstSelectedObjectIsSelectedWhenTheModuleStarts) {
  auto a = engine_->CreateObject("a");
  Listen<SelectOnly>(a);
  // The test never calls SetSelectedObject, so the one Select in the journal has to come from this
  // field being picked up.
  system_->firstSelectedObject = a;
  engine_->Step();
  EXPECT_EQ(Take(), Journal{"a:Select"});
}

TEST_F(EventsTest, DisablingTheModuleLeavesHoverAndClearsTheSelection) {
  auto button = Element("button", {0, 0, 100, 100});
  Listen<eventstest::HoverListener>(button);
  Listen<SelectOnly>(button);
  Input().SetMousePosition({10, 10});
  system_->SetSelectedObject(button);
  engine_->Step();
  // The expected order is part of the check: the pointer leaves the button first, then the
  // selection is cleared.
  module_->SetEnabled(false);
  engine_->Step();
  EXPECT_EQ(Take(), (Journal{"button:Select", "button:PointerEnter", "button:PointerExit",
                             "button:Deselect"}));
  EXPECT_EQ(system_->CurrentInputModule(), nullptr);
}

// ---------------------------------------------------------------- navigation

class NavigationTest : public EventsTest {
 protected:
  // The base set-up must run first, since the lines after it use engine_ and system_. The listener
  // does not record Select, so selecting the object here leaves nothing in the journal for the
  // tests to discard.
  void SetUp() override {
    EventsTest::SetUp();
    selected_ = engine_->CreateObject("a");
    Listen<NavigationListener>(selected_, [this](engine::EventKind kind, engine::BaseEventData& d) {
      // The cast is valid only behind the kind check: Submit and Cancel go through the same
      // lambda, and their data need not be an AxisEventData.
      if (kind == engine::EventKind::Move) moves_.push_back(static_cast<AxisEventData&>(d).moveDir);
    });
    system_->SetSelectedObject(selected_);
  }
  Ref<SceneObject> selected_;
  std::vector<MoveDirection> moves_;
};

TEST_F(NavigationTest, HeldMoveRepeatsAfterTheDelayThenAtTheRate) {
  module_->repeatDelay = 0.45f;
  module_->inputActionsPerSecond = 4;  // 0.25 s between repeats
  std::vector<std::string> at;
  // Steps up to and including the given frame and notes the number of each frame in which a move
  // arrived. Frame n lies at (n - 1) * 0.1 s, so frame 6 is 0.5 s.
  auto run_until = [&](uint64_t last_frame) {
    while (engine_->Clock().frame_count < last_frame) {
      size_t before = moves_.size();
      engine_->Step();
      if (moves_.size() > before) at.push_back(std::to_string(engine_->Clock().frame_count));
    }
  };
  Input().SetAxis("Horizontal", 1);
  // The first repeat is due at 0.45 s and lands on frame 6 (0.5 s). The next ones are due 0.25 s
  // after the move before: 0.75 s gives frame 9 and 1.05 s gives frame 12.
  run_until(12);  // 0.1 s per frame: moves at 0, 0.5, 0.8 and 1.1 s
  Input().SetAxis("Horizontal", 0);
  Input().SetAxis("Vertical", 1);
  // The last move was at 1.1 s, so the rate allows the next from 1.35 s, which is frame 15.
  // Waiting for the full delay would put it at frame 17, and not waiting at all at frame 13.
  run_until(15);  // a turn waits for the rate only
  EXPECT_EQ(at, (std::vector<std::string>{"1", "6", "9", "12", "15"}));
  EXPECT_EQ(moves_, (std::vector<MoveDirection>{MoveDirection::Right, MoveDirection::Right,
                                                MoveDirection::Right, MoveDirection::Right,
                                                MoveDirection::Up}));
}

struct MoveCase {
  // Also serves as the suffix of the generated test name, so it must be unique among the cases and
  // hold only letters and digits.
  const char* name;
  float x, y;
  std::vector<MoveDirection> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase; failures then show the case name instead of raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class MoveDirections : public NavigationTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveDirections, FollowTheDominantAxisOutsideTheDeadZone) {
  Input().SetAxis("Horizontal", GetParam().x);
  Input().SetAxis("Vertical", GetParam().y);
  engine_->Step();
  EXPECT_EQ(moves_, GetParam().expected);
}

// The axis with the larger magnitude decides and its sign gives the direction: -1 against 0.5 is
// Left, 0.3 against -0.8 is Down. An empty list means that no Move event is sent at all, not one
// without a direction.
const MoveCase kMoveCases[] = {
    {"Right", 1, 0, {MoveDirection::Right}},
    {"Left", -1, 0.5f, {MoveDirection::Left}},
    {"Up", 0, 1, {MoveDirection::Up}},
    {"Down", 0.3f, -0.8f, {MoveDirection::Down}},
    {"TieGoesToTheVerticalAxis", -0.7f, 0.7f, {MoveDirection::Up}},
    {"InsideTheDeadZone", 0.5f, 0.3f, {}},
    {"Still", 0, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoveDirections, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, SubmitAndCancelGoToTheSelectedObjectOncePerPress) {
  Input().PressButton("Submit");
  engine_->Step();
  engine_->Step();  // still held
  Input().ReleaseButton("Submit");
  Input().PressButton("Cancel");
  engine_->Step();
  system_->SetSelectedObject(nullptr);
  // Without this release the next press would count as the old one still held, and the last step
  // would prove nothing about the missing selection.
  Input().ReleaseButton("Cancel");
  engine_->Step();
  Input().PressButton("Cancel");
  engine_->Step();  // nothing selected
  EXPECT_EQ(Take(), (Journal{"a:Submit", "a:Cancel"}));
}

TEST_F(NavigationTest, UsedUpdateSelectedHoldsBackNavigation) {
  // A second listener on the same object, writing to the same journal. It marks the update event
  // as used, and that must keep both the pending move and the submit from being sent in that
  // frame.
  selected_->AddComponent<Listener<engine::UpdateSelectedReceiver>>(&journal_)->action =
      [](engine::EventKind, engine::BaseEventData& d) { d.Use(); };
  Input().SetAxis("Horizontal", 1);
  Input().PressButton("Submit");
  engine_->Step();
  EXPECT_EQ(Take(), Journal{"a:UpdateSelected"});
}

TEST_F(NavigationTest, NavigationCanBeSwitchedOff) {
  system_->sendNavigationEvents = false;
  Input().SetAxis("Horizontal", 1);
  Input().PressButton("Submit");
  engine_->Step();
  // NavigationListener does not record UpdateSelected, so the empty journal speaks only for moves,
  // submits and cancels.
  EXPECT_EQ(Take(), Journal{});
}

}  // namespace
