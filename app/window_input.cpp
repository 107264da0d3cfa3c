/*
 * Drains queued window events into an input source, one frame's share per call. FeedFrame pops
 * events in order and hands each to Feed, whose visitor applies it and answers whether the share
 * ends there. Key events can go on to Navigate, which keeps the held arrow keys from one frame to
 * the next and derives the axis values from that set. Once a close has been taken, closed_ stays
 * set and later calls pop nothing.
 */
#include "app/window_input.h"

#include <type_traits>

namespace app {

bool WindowInputQueue::FeedFrame(engine::InputSource* input,
                                 const std::optional<NavigationNames>& navigation) {
  while (!closed_ && !events_.empty()) {
    const WindowEvent event = std::move(events_.front());
    events_.pop_front();
    // With a move, a press and a release queued, the first call applies the move and the press and
    // stops; the release waits for the second call.
    if (Feed(event, input, navigation)) break;
  }
  return closed_;
}

bool WindowInputQueue::Feed(const WindowEvent& event, engine::InputSource* input,
                            const std::optional<NavigationNames>& navigation) {
  return std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, WindowClosed>) {
          closed_ = true;
          return true;
        } else if constexpr (std::is_same_v<T, PointerMoved>) {
          if (input) input->SetMousePosition(e.at);
          return false;
        } else if constexpr (std::is_same_v<T, WheelTurned>) {
          if (input) input->Scroll(e.delta);
          return false;
        } else if constexpr (std::is_same_v<T, MouseButtonChanged>) {
          if (input) {
            // The position goes in before the button changes, so the click lands at its own point
            // even when no move event led there.
            input->SetMousePosition(e.at);
            if (e.pressed)
              input->PressMouseButton(e.button);
            else
              input->ReleaseMouseButton(e.button);
          }
          return true;
        } else {
          // A new alternative in WindowEvent without a branch of its own stops the build here
          // instead of being handled as a key.
          static_assert(std::is_same_v<T, KeyChanged>);
          if (input) {
            if (e.pressed)
              input->PressButton(e.name);
            else
              input->ReleaseButton(e.name);
            if (navigation) Navigate(e.name, e.pressed, *input, *navigation);
          }
          return true;
        }
      },
      event);
}

void WindowInputQueue::Navigate(const std::string& key, bool pressed, engine::InputSource& input,
                                const NavigationNames& names) {
  if (key == "return" || key == "keypad enter" || key == "escape") {
    const std::string& button = key == "escape" ? names.cancel_button : names.submit_button;
    if (pressed)
      input.PressButton(button);
    else
      input.ReleaseButton(button);
    return;
  }
  const bool vertical = key == "up" || key == "down";
  if (!vertical && key != "left" && key != "right") return;
  if (pressed)
    held_arrows_.insert(key);
  else
    held_arrows_.erase(key);
  // Axes are worked out from the whole held set, not from the one event: with left and right both
  // down the value is 1 - 1 = 0, and releasing left then gives 1 - 0 = 1. A repeated press inserts
  // nothing new.
  auto held = [this](const char* name) { return held_arrows_.count(name) ? 1.0f : 0.0f; };
  if (vertical)
    input.SetAxis(names.vertical_axis, held("up") - held("down"));
  else
    input.SetAxis(names.horizontal_axis, held("right") - held("left"));
}

}  // namespace app
