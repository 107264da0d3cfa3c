// The live window's geometry and its events as the input source reads them,
// frame by frame, on a real engine.

#include <gtest/gtest.h>

#include <optional>

#include "app/window_fit.h"
#include "app/window_input.h"
#include "engine/events/input_source.h"
#include "tests/support/temp_engine.h"

namespace {

using app::PixelRect;
using app::PixelSize;
using engine::Vector2;

TEST(WindowFit, FirstSizeFitsTheDesktopWithTheAspectKept) {
  struct Case {
    PixelSize screen, desktop, want;
  } cases[] = {
      {{1080, 1920}, {1920, 1080}, {547, 972}},   // tall screen on a wide desktop: the height
      {{1920, 1080}, {1280, 1024}, {1152, 648}},  // wide screen: the width
      {{540, 960}, {3840, 2160}, {540, 960}},     // never scaled up
      {{16384, 1}, {800, 600}, {720, 1}},         // a side never below a pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    EXPECT_EQ(app::FitToDesktop(c.screen, c.desktop), c.want);
  }
}

TEST(WindowFit, LetterboxCentresTheScreenWithBarsOnTwoSides) {
  struct Case {
    PixelSize screen, window;
    PixelRect want;
  } cases[] = {
      {{540, 960}, {270, 480}, {0, 0, 270, 480}},     // same aspect: all of it
      {{540, 960}, {1000, 480}, {365, 0, 270, 480}},  // wider window: bars left and right
      {{540, 960}, {270, 1000}, {0, 260, 270, 480}},  // taller window: bars above and below
      {{540, 960}, {0, 480}, {}},                     // a window with no room shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
    EXPECT_EQ(app::Letterbox(c.screen, c.window), c.want);
  }
}

// Window pixels count from the top-left, y down; screen points from the
// bottom-left, y up; a whole pixel maps to its centre.
TEST(WindowFit, WindowPointsMapToScreenPointsTurnedUpright) {
  const PixelSize screen{540, 960};
  const PixelRect half{365, 0, 270, 480};  // half size, bars left and right
  struct Case {
    float x, y;
    Vector2 want;
  } cases[] = {
      {365, 0, {1, 959}},      // the top-left pixel of the view
      {634, 479, {539, 1}},    // its bottom-right pixel
      {500, 240, {271, 479}},  // the middle
      {0, 0, {-729, 959}},     // over a bar: outside the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const Vector2 got = app::WindowToScreen(screen, half, c.x, c.y);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
  }
  const Vector2 nowhere = app::WindowToScreen(screen, {}, 10, 10);
  EXPECT_LT(nowhere.x, 0) << "an empty view maps every point outside";
}

class WindowInputTest : public ::testing::Test {
 protected:
  // One frame: the queue's share goes in after the frame, as the window's
  // late frame moment gives it; the next frame reads it.
  bool Frame() {
    const bool closed = queue_.FeedFrame(&input_, names_);
    engine_->Step();
    return closed;
  }

  testsupport::TempEngine engine_;
  engine::InputSource input_{*engine_};
  app::WindowInputQueue queue_;
  std::optional<app::NavigationNames> names_ =
      app::NavigationNames{"Horizontal", "Vertical", "Submit", "Cancel"};
};

// A click quicker than a frame is a press where it was pressed and a release
// in the next frame; moves between take the last point.
TEST_F(WindowInputTest, ClickWithinAFrameIsReadOverTwoFramesWhereItHappened) {
  engine_->Step();
  queue_.Push(app::PointerMoved{{5, 5}});
  queue_.Push(app::PointerMoved{{10, 20}});
  queue_.Push(app::MouseButtonChanged{0, true, {10, 20}});
  queue_.Push(app::PointerMoved{{40, 50}});
  queue_.Push(app::MouseButtonChanged{0, false, {40, 50}});

  Frame();
  EXPECT_TRUE(input_.WasMouseButtonPressed(0));
  EXPECT_FALSE(input_.WasMouseButtonReleased(0));
  EXPECT_EQ(input_.MousePosition(), (Vector2{10, 20}));
  Frame();
  EXPECT_TRUE(input_.WasMouseButtonReleased(0));
  EXPECT_EQ(input_.MousePosition(), (Vector2{40, 50}));
  EXPECT_TRUE(queue_.Empty());
  Frame();
  EXPECT_FALSE(input_.IsMouseButtonHeld(0));
}

// A drag: the press, then moves frame by frame while held, then the release;
// the right button is button 1.
TEST_F(WindowInputTest, DragWithTheRightButtonMovesWhileHeld) {
  engine_->Step();
  queue_.Push(app::MouseButtonChanged{1, true, {0, 0}});
  Frame();
  EXPECT_TRUE(input_.WasMouseButtonPressed(1));
  for (float x : {10.0f, 20.0f}) {
    queue_.Push(app::PointerMoved{{x, 0}});
    Frame();
    EXPECT_TRUE(input_.IsMouseButtonHeld(1));
    EXPECT_EQ(input_.MousePosition().x, x);
  }
  queue_.Push(app::MouseButtonChanged{1, false, {20, 0}});
  Frame();
  EXPECT_TRUE(input_.WasMouseButtonReleased(1));
  EXPECT_FALSE(input_.IsMouseButtonHeld(0));
}

TEST_F(WindowInputTest, WheelTurnsInOneFrameAddUp) {
  engine_->Step();
  queue_.Push(app::WheelTurned{{0, 1}});
  queue_.Push(app::WheelTurned{{0.5f, 2}});
  Frame();
  EXPECT_EQ(input_.MouseScrollDelta(), (Vector2{0.5f, 3}));
  Frame();
  EXPECT_EQ(input_.MouseScrollDelta(), (Vector2{0, 0}));
}

// Keys are named buttons; the arrows are the navigation axes (opposite arrows
// held together cancel out), Return and Escape submit and cancel.
TEST_F(WindowInputTest, KeysAreNamedButtonsAndArrowsAndEnterNavigate) {
  engine_->Step();
  queue_.Push(app::KeyChanged{"left", true});
  queue_.Push(app::KeyChanged{"right", true});
  queue_.Push(app::KeyChanged{"left", false});
  Frame();
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), -1);
  EXPECT_TRUE(input_.GetButtonDown("left"));
  Frame();
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 0) << "both held";
  Frame();
  EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1) << "right alone";
  EXPECT_TRUE(input_.GetButtonUp("left"));
  EXPECT_TRUE(input_.GetButton("right"));

  struct Case {
    const char* key;
    const char* button;
  } cases[] = {{"return", "Submit"}, {"keypad enter", "Submit"}, {"escape", "Cancel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    queue_.Push(app::KeyChanged{c.key, true});
    queue_.Push(app::KeyChanged{c.key, false});
    Frame();
    EXPECT_TRUE(input_.GetButtonDown(c.button));
    EXPECT_TRUE(input_.GetButtonDown(c.key));
    Frame();
    EXPECT_TRUE(input_.GetButtonUp(c.button));
  }
  queue_.Push(app::KeyChanged{"up", true});
  names_.reset();  // a module without navigation
  Frame();
  EXPECT_EQ(input_.GetAxisRaw("Vertical"), 0);
  EXPECT_TRUE(input_.GetButtonDown("up"));
}

// The close comes after what was done before it, and is kept once taken.
TEST_F(WindowInputTest, CloseEndsTheRunAfterTheEventsBeforeIt) {
  engine_->Step();
  queue_.Push(app::MouseButtonChanged{0, true, {1, 1}});
  queue_.Push(app::MouseButtonChanged{0, false, {1, 1}});
  queue_.Push(app::WindowClosed{});
  queue_.Push(app::PointerMoved{{9, 9}});
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(input_.WasMouseButtonReleased(0));
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(Frame());
  EXPECT_EQ(input_.MousePosition(), (Vector2{1, 1})) << "nothing after the close is read";
}

// With no input source yet the events are dropped, in the same frames.
TEST_F(WindowInputTest, EventsWithoutAnInputSourceAreDroppedButTheCloseComes) {
  queue_.Push(app::MouseButtonChanged{0, true, {3, 3}});
  queue_.Push(app::WindowClosed{});
  EXPECT_FALSE(queue_.FeedFrame(nullptr, names_));
  EXPECT_TRUE(queue_.FeedFrame(nullptr, names_));
  engine_->Step();
  EXPECT_FALSE(input_.IsMouseButtonHeld(0));
}

}  // namespace
