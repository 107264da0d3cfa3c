#pragma once
// What the live window's user does, as the input source reads it. The window
// queues its events here as they come (pointer points already in screen
// space, keys by name), and each frame takes its share:
//
// - the events up to and including the first press or release of a mouse
//   button or a key; the rest wait for the following frames. So a press is
//   read where it happened, and a click quicker than a frame is still a
//   press and a release in two frames (one frame would read the press where
//   the release was, and a quick key would set an axis and clear it unseen);
// - moves take the last point; wheel turns add up;
// - a key is a named button of the input source, pressed while held (its
//   name in lower case: "a", "space", "left", "return"). The arrow keys also
//   set the navigation axes (up and right 1, down and left -1; 0 with both or
//   neither of a pair held), Return and the keypad's Enter press the submit
//   button, Escape the cancel button, under the input module's names;
// - closing the window ends the run once the events before it were read.
//
// Without an input source (no event system yet) the events are dropped in
// the same order, so a close still comes when it would have.

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/events/input_source.h"
#include "engine/math.h"

namespace app {

struct PointerMoved {
  engine::Vector2 at;
};
struct MouseButtonChanged {
  int button = 0;  // 0 left, 1 right, 2 middle
  bool pressed = false;
  engine::Vector2 at;
};
struct WheelTurned {
  engine::Vector2 delta;  // y > 0 away from the user, x > 0 to the right
};
struct KeyChanged {
  std::string name;  // lower case
  bool pressed = false;
};
struct WindowClosed {};

using WindowEvent =
    std::variant<PointerMoved, MouseButtonChanged, WheelTurned, KeyChanged, WindowClosed>;

// The input module's names for navigation (the standalone module's fields).
struct NavigationNames {
  std::string horizontal_axis, vertical_axis, submit_button, cancel_button;
};

class WindowInputQueue {
 public:
  void Push(WindowEvent event) { events_.push_back(std::move(event)); }
  bool Empty() const { return events_.empty(); }

  // One frame's share into the input (null: dropped); navigation only when
  // the module has names for it. True once the window's close was taken.
  bool FeedFrame(engine::InputSource* input, const std::optional<NavigationNames>& navigation);

 private:
  // One event; true when it ends the frame's share.
  bool Feed(const WindowEvent& event, engine::InputSource* input,
            const std::optional<NavigationNames>& navigation);
  void Navigate(const std::string& key, bool pressed, engine::InputSource& input,
                const NavigationNames& names);

  std::deque<WindowEvent> events_;
  std::set<std::string> held_arrows_;
  bool closed_ = false;
};

}  // namespace app
