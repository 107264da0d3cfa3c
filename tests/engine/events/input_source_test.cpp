// The input source: what each frame reads after code has driven it.

#include <stdexcept>

#include "engine/events/input_source.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::InputSource;
using engine::TouchPhase;
using engine::TouchRecord;
using engine::Vector2;

class InputSourceTest : public enginetest::EngineTest {
 protected:
  // Bound to the fixture's engine, whose steps decide when driven input becomes readable. As a
  // member of the derived fixture it is destroyed before that engine.
  InputSource input_{*engine_};

  // "down held up" flags of mouse button 0 in the next frame.
  std::string NextMouseFrame() {
    // The step comes first: presses and releases made since the last frame show up only in the
    // frame it starts.
    engine_->Step();
    return std::string(input_.WasMouseButtonPressed(0) ? "D" : "-") +
           (input_.IsMouseButtonHeld(0) ? "H" : "-") +
           (input_.WasMouseButtonReleased(0) ? "U" : "-");
  }
};

TEST_F(InputSourceTest, MouseEdgesLastOneFrameAndTheButtonIsHeldBetween) {
  EXPECT_EQ(NextMouseFrame(), "---");
  input_.PressMouseButton(0);
  input_.PressMouseButton(0);  // already held: no second edge
  EXPECT_EQ(NextMouseFrame(), "DH-");
  EXPECT_EQ(NextMouseFrame(), "-H-");
  input_.ReleaseMouseButton(0);
  EXPECT_EQ(NextMouseFrame(), "--U");
  EXPECT_EQ(NextMouseFrame(), "---");
  input_.PressMouseButton(0);
  input_.ReleaseMouseButton(0);
  // A press and release between two steps are not lost: the frame reports both edges and counts
  // the button as held, and the next frame is quiet.
  EXPECT_EQ(NextMouseFrame(), "DHU");
  EXPECT_EQ(NextMouseFrame(), "---");
  EXPECT_FALSE(input_.IsMouseButtonHeld(1));
}

TEST_F(InputSourceTest, NamedButtonsHaveTheSameEdgesAndAxesAreLevels) {
  input_.PressButton("Submit");
  input_.SetAxis("Horizontal", -0.5f);
  engine_->Step();
  EXPECT_TRUE(input_.GetButtonDown("Submit"));
  EXPECT_FALSE(input_.GetButtonDown("Cancel"));
  // An axis keeps its value until it is set again, so the same -0.5 is read after the second step;
  // one never set reads 0.
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);
  engine_->Step();
  EXPECT_FALSE(input_.GetButtonDown("Submit"));
  EXPECT_TRUE(input_.GetButton("Submit"));
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), -0.5f);
  input_.ReleaseButton("Submit");
  engine_->Step();
  EXPECT_TRUE(input_.GetButtonUp("Submit"));
  EXPECT_FALSE(input_.GetButton("Submit"));
}

TEST_F(InputSourceTest, ScrollAddsUpForOneFrame) {
  input_.Scroll({0, 1});
  input_.Scroll({0, 2});
  engine_->Step();
  // Both calls fall before one step, so they add up to 1 + 2 = 3. The next frame starts from zero
  // again.
  EXPECT_EQ(input_.MouseScrollDelta(), (Vector2{0, 3}));
  engine_->Step();
  EXPECT_EQ(input_.MouseScrollDelta(), (Vector2{0, 0}));
}

// A frame's driving, then the touches that frame reads ("id:phase@x,y+dx,dy").
struct TouchStep {
  // Null for a frame in which nothing is driven.
  std::function<void(InputSource&)> drive;
  std::vector<std::string> seen;
};

struct TouchCase {
  const char* name;
  std::vector<TouchStep> steps;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Describe(const TouchRecord& t) {
  // Indexed by the phase's numeric value, so the order must match the enum's.
  const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  // Cuts off fractions, which keeps the expected text short; the cases use whole coordinates.
  auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return std::to_string(t.fingerId) + ":" + phases[static_cast<int>(t.phase)] + "@" +
         n(t.position.x) + "," + n(t.position.y) + "+" + n(t.deltaPosition.x) + "," +
         n(t.deltaPosition.y);
}

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TouchPhases : public InputSourceTest, public ::testing::WithParamInterface<TouchCase> {};

// Each case starts with a new engine and input source, while the steps inside a case build on one
// another.
TEST_P(TouchPhases, FollowTheDrivingFrameByFrame) {
  int frame = 0;
  for (auto& step : GetParam().steps) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    if (step.drive) step.drive(input_);
    engine_->Step();
    std::vector<std::string> seen;
    for (auto& t : input_.Touches()) seen.push_back(Describe(t));
    EXPECT_EQ(seen, step.seen);
    EXPECT_EQ(input_.TouchCount(), static_cast<int>(step.seen.size()));
  }
}

const TouchCase kTouchCases[] = {
    {"BeginRestMoveEnd",
     {{[](InputSource& i) {
         i.BeginTouch(0, {1, 1});
       },
       {"0:Began@1,1+0,0"}},
      {nullptr, {"0:Stationary@1,1+0,0"}},
      {[](InputSource& i) {
         i.MoveTouch(0, {4, 5});
       },
       {"0:Moved@4,5+3,4"}},
      {[](InputSource& i) {
         // The delta runs from the previous frame's position, not from the last move: the finger
         // stood at x = 4, so two moves ending at 7 give 3.
         i.MoveTouch(0, {5, 5});
         i.MoveTouch(0, {7, 5});
       },
       {"0:Moved@7,5+3,0"}},
      {[](InputSource& i) { i.EndTouch(0); }, {"0:Ended@7,5+0,0"}},
      {nullptr, {}}}},
    {"TapWithinOneFrameBeginsThenEnds",
     {{[](InputSource& i) {
         // One frame can report only one phase for a finger, so the end is held back until the
         // frame after the begin.
         i.BeginTouch(3, {2, 2});
         i.EndTouch(3);
       },
       {"3:Began@2,2+0,0"}},
      {nullptr, {"3:Ended@2,2+0,0"}},
      {nullptr, {}}}},
    {"MoveBeforeTheBeginIsReadBeginsThere",
     {{[](InputSource& i) {
         // The finger has not been read yet, so the move shifts where it begins and leaves no
         // delta.
         i.BeginTouch(0, {1, 1});
         i.MoveTouch(0, {9, 9});
       },
       {"0:Began@9,9+0,0"}}}},
    {"TwoFingersInTheOrderTheyWentDown",
     {{[](InputSource& i) {
         // Finger 1 is listed first because it went down first; ids do not matter. After its
         // cancel it has left the list, so going down again puts it behind finger 0.
         i.BeginTouch(1, {1, 1});
         i.BeginTouch(0, {2, 2});
       },
       {"1:Began@1,1+0,0", "0:Began@2,2+0,0"}},
      {[](InputSource& i) { i.CancelTouch(1); }, {"1:Canceled@1,1+0,0", "0:Stationary@2,2+0,0"}},
      {[](InputSource& i) {
         i.BeginTouch(1, {5, 5});
       },
       {"0:Stationary@2,2+0,0", "1:Began@5,5+0,0"}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TouchPhases, ::testing::ValuesIn(kTouchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputSourceTest, BadDrivingIsRefusedWithAClearError) {
  // Catches std::invalid_argument alone; an exception of another type escapes and fails the test.
  auto message = [](const std::function<void()>& fn) -> std::string {
    try {
      fn();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([&] { input_.MoveTouch(4, {}); }), "finger 4 is not down");
  EXPECT_EQ(message([&] { input_.EndTouch(4); }), "finger 4 is not down");
  input_.BeginTouch(4, {});
  EXPECT_EQ(message([&] { input_.BeginTouch(4, {}); }), "finger 4 is already down");
  engine_->Step();
  input_.EndTouch(4);
  // The lift is waiting for the next frame. Until then the finger is no longer down for ending,
  // but not yet free for a new touch either, as the next check shows.
  EXPECT_EQ(message([&] { input_.EndTouch(4); }), "finger 4 is not down");
  EXPECT_EQ(message([&] { input_.BeginTouch(4, {}); }),
            "finger 4 is lifted in the next frame; it can touch again after that");
  // This frame delivers the end, after which the finger may begin again.
  engine_->Step();
  EXPECT_EQ(message([&] { input_.BeginTouch(4, {}); }), "no error");
  EXPECT_EQ(message([&] { input_.PressMouseButton(3); }),
            "mouse button 3 does not exist; buttons are 0, 1 and 2");
  // Reading checks the button number just as driving does.
  EXPECT_EQ(message([&] { input_.IsMouseButtonHeld(-1); }),
            "mouse button -1 does not exist; buttons are 0, 1 and 2");
}

TEST_F(InputSourceTest, FirstTouchActsAsTheMouseWhenSimulationIsOn) {
  input_.SetMousePosition({50, 50});
  input_.BeginTouch(0, {10, 10});
  EXPECT_EQ(NextMouseFrame(), "---");  // off: touches leave the mouse alone
  EXPECT_EQ(input_.MousePosition(), (Vector2{50, 50}));

  input_.simulateMouseWithTouches = true;
  // No step is needed: the touch was read in the frame before, and switching the simulation on
  // changes what is reported at once.
  EXPECT_EQ(input_.MousePosition(), (Vector2{10, 10}));
  input_.EndTouch(0);
  // Lets the first touch end in a frame of its own, so that the next one counts as a new press.
  engine_->Step();
  input_.BeginTouch(1, {20, 20});
  input_.BeginTouch(2, {90, 90});
  EXPECT_EQ(NextMouseFrame(), "DH-");
  // The second finger moves first here, yet the position below is that of finger 1, the touch that
  // acts as the mouse.
  input_.MoveTouch(2, {95, 95});
  input_.MoveTouch(1, {30, 20});
  EXPECT_EQ(NextMouseFrame(), "-H-");
  EXPECT_EQ(input_.MousePosition(), (Vector2{30, 20}));
  input_.EndTouch(1);
  input_.EndTouch(2);
  // Both fingers lift in this frame, but it gives a single release, and no press follows from the
  // second finger.
  EXPECT_EQ(NextMouseFrame(), "--U");
  EXPECT_EQ(NextMouseFrame(), "---");
  EXPECT_EQ(input_.MousePosition(), (Vector2{30, 20}));  // stays where the touch left it
}

}  // namespace
