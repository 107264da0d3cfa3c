/*
 * Holds the state of the mouse, touches, named axes and buttons, and answers per-frame questions
 * about it. Button, touch and scroll changes are stamped with Next() and readers compare the
 * stamps with Now(), so a change made during a frame is meant for the next one. Mouse position and
 * axis values carry no stamp and apply at once. Touches have a life cycle: View works out from a
 * finger's stamps how it looks in a given frame, and the other touch methods build on it.
 */
#include "engine/events/input_source.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"

namespace engine {
namespace {

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

void CheckMouseButton(int button) {
  if (button < 0 || button > 2)
    throw std::invalid_argument("mouse button " + std::to_string(button) +
                                " does not exist; buttons are 0, 1 and 2");
}

}  // namespace

void InputSource::Edges::Press(uint64_t frame) {
  // A repeated press keeps the first down_frame, so holding a button does not count as pressing it
  // anew.
  if (held) return;
  held = true;
  down_frame = frame;
}

void InputSource::Edges::Release(uint64_t frame) {
  if (!held) return;
  held = false;
  up_frame = frame;
}

InputSource::InputSource(const Engine& engine) : engine_(&engine) {}

uint64_t InputSource::Now() const {
  // The engine is held by plain pointer and must outlive this source.
  return engine_->Clock().frame_count;
}

// ---------------------------------------------------------------- mouse

const InputSource::Edges& InputSource::MouseButton(const Edges (&buttons)[3], int button) {
  CheckMouseButton(button);
  return buttons[button];
}

bool InputSource::SimulatedMouse(TouchRecord& first) const {
  if (!simulateMouseWithTouches) return false;
  auto touches = Touches();
  if (touches.empty()) return false;
  first = touches.front();
  return true;
}

Vector2 InputSource::MousePosition() const {
  TouchRecord touch;
  return SimulatedMouse(touch) ? touch.position : mouse_position_;
}

bool InputSource::WasMouseButtonPressed(int button) const {
  // Looked up before the touch test so that a button number outside 0 to 2 throws even while a
  // touch stands in for the mouse.
  auto& edges = MouseButton(mouse_buttons_, button);
  TouchRecord touch;
  if (button == 0 && SimulatedMouse(touch)) return touch.phase == TouchPhase::Began;
  return edges.Down(Now());
}

bool InputSource::IsMouseButtonHeld(int button) const {
  auto& edges = MouseButton(mouse_buttons_, button);
  TouchRecord touch;
  if (button == 0 && SimulatedMouse(touch)) return !IsOver(touch.phase);
  return edges.Held(Now());
}

bool InputSource::WasMouseButtonReleased(int button) const {
  auto& edges = MouseButton(mouse_buttons_, button);
  TouchRecord touch;
  if (button == 0 && SimulatedMouse(touch)) return IsOver(touch.phase);
  return edges.Up(Now());
}

Vector2 InputSource::MouseScrollDelta() const {
  return scroll_frame_ == Now() ? scroll_ : Vector2{};
}

void InputSource::SetMousePosition(Vector2 position) {
  mouse_position_ = position;
}

void InputSource::PressMouseButton(int button) {
  CheckMouseButton(button);
  mouse_buttons_[button].Press(Next());
}

void InputSource::ReleaseMouseButton(int button) {
  CheckMouseButton(button);
  mouse_buttons_[button].Release(Next());
}

void InputSource::Scroll(Vector2 delta) {
  // The first scroll for a frame drops the older sum, and later ones add to it: (0, 1) and (0, 2)
  // give (0, 3).
  if (scroll_frame_ != Next()) {
    scroll_ = {};
    scroll_frame_ = Next();
  }
  scroll_ = scroll_ + delta;
}

// ---------------------------------------------------------------- touches

bool InputSource::View(const Finger& finger, uint64_t frame, TouchRecord& out) {
  // Set only for a touch begun and lifted before its Began was due. If Next() was 11 at that time,
  // the finger reads Began in 11 and the end phase in 12, and is absent from 13 on.
  if (finger.end_frame != kNever) {
    if (frame == finger.end_frame) {
      out = finger.touch;
      out.phase = finger.end_phase;
      out.deltaPosition = {};
      return true;
    }
    if (frame > finger.end_frame) return false;
  }
  if (frame == finger.phase_frame) {
    out = finger.touch;
    return true;
  }
  // Before phase_frame the change was made during this frame and is not due
  // yet: a touch not yet begun is absent, any other rests where it is.
  if (frame > finger.phase_frame ? IsOver(finger.touch.phase)
                                 : finger.touch.phase == TouchPhase::Began)
    return false;
  // No change is due in this frame; the stored phase and movement belong to another one.
  out = finger.touch;
  out.phase = TouchPhase::Stationary;
  out.deltaPosition = {};
  return true;
}

std::vector<TouchRecord> InputSource::Touches() const {
  std::vector<TouchRecord> out;
  TouchRecord touch;
  for (auto& finger : fingers_)
    if (View(finger, Now(), touch)) out.push_back(touch);
  return out;
}

void InputSource::Forget() {
  std::erase_if(fingers_, [&](const Finger& f) {
    TouchRecord ignored;
    // Testing Next() too keeps fingers whose Began is not due yet.
    return !View(f, Now(), ignored) && !View(f, Next(), ignored);
  });
}

InputSource::Finger& InputSource::DownFinger(int finger_id) {
  for (auto& finger : fingers_) {
    TouchRecord next;
    if (finger.touch.fingerId == finger_id && finger.end_frame == kNever &&
        View(finger, Next(), next) && !IsOver(next.phase))
      return finger;
  }
  throw std::invalid_argument("finger " + std::to_string(finger_id) + " is not down");
}

void InputSource::FollowWithMouse(const Finger& finger) {
  if (!simulateMouseWithTouches) return;
  for (auto& f : fingers_) {
    TouchRecord next;
    if (!View(f, Next(), next)) continue;
    // Keeps the mouse where the touch was last, so that MousePosition does not jump back when the
    // touch is gone.
    if (&f == &finger) mouse_position_ = finger.touch.position;
    return;  // only the first finger acts as the mouse
  }
}

void InputSource::BeginTouch(int finger_id, Vector2 position) {
  Forget();
  for (auto& finger : fingers_) {
    TouchRecord next;
    // A finger whose end phase is read in the current frame is absent at Next(), so its id can be
    // used again; the old record stays until Forget drops it.
    if (finger.touch.fingerId != finger_id || !View(finger, Next(), next)) continue;
    if (IsOver(next.phase) || finger.end_frame != kNever)
      throw std::invalid_argument("finger " + std::to_string(finger_id) +
                                  " is lifted in the next frame; it can touch again after that");
    throw std::invalid_argument("finger " + std::to_string(finger_id) + " is already down");
  }
  Finger finger;
  finger.touch.fingerId = finger_id;
  finger.touch.position = position;
  finger.touch.phase = TouchPhase::Began;
  finger.phase_frame = Next();
  fingers_.push_back(finger);
  // Must follow push_back and take the stored element, because FollowWithMouse compares addresses.
  FollowWithMouse(fingers_.back());
}

void InputSource::MoveTouch(int finger_id, Vector2 position) {
  Finger& finger = DownFinger(finger_id);
  auto step = position - finger.touch.position;
  // The first move for a frame starts a new delta and later ones add up: from (10, 10) to (15, 10)
  // and then (18, 14) gives (5, 0) + (3, 4) = (8, 4).
  if (finger.phase_frame != Next()) {
    finger.touch.phase = TouchPhase::Moved;
    finger.touch.deltaPosition = step;
    finger.phase_frame = Next();
  } else if (finger.touch.phase == TouchPhase::Moved) {
    finger.touch.deltaPosition = finger.touch.deltaPosition + step;
  }  // a touch whose Began is not read yet just begins elsewhere
  finger.touch.position = position;
  FollowWithMouse(finger);
}

void InputSource::EndFinger(int finger_id, TouchPhase phase) {
  Finger& finger = DownFinger(finger_id);
  // Writing the end phase over a Began not read yet would lose the start of the tap, so the end is
  // set one frame later.
  if (finger.phase_frame == Next() && finger.touch.phase == TouchPhase::Began) {
    finger.end_frame = Next() + 1;
    finger.end_phase = phase;
    return;
  }
  // Movement from an earlier frame must not be reported again with the lift; a move made for the
  // same frame is kept.
  if (finger.phase_frame != Next()) finger.touch.deltaPosition = {};
  finger.touch.phase = phase;
  finger.phase_frame = Next();
}

void InputSource::EndTouch(int finger_id) {
  EndFinger(finger_id, TouchPhase::Ended);
}

void InputSource::CancelTouch(int finger_id) {
  EndFinger(finger_id, TouchPhase::Canceled);
}

// ---------------------------------------------------------------- axes and buttons

float InputSource::GetAxisRaw(const std::string& name) const {
  auto it = axes_.find(name);
  // Names that were never set read as 0, and using find keeps the lookup from adding them.
  return it == axes_.end() ? 0.0f : it->second;
}

bool InputSource::GetButtonDown(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.Down(Now());
}

bool InputSource::GetButton(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.Held(Now());
}

bool InputSource::GetButtonUp(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.Up(Now());
}

void InputSource::SetAxis(const std::string& name, float value) {
  axes_[name] = value;
}

void InputSource::PressButton(const std::string& name) {
  buttons_[name].Press(Next());
}

void InputSource::ReleaseButton(const std::string& name) {
  buttons_[name].Release(Next());
}

}  // namespace engine
