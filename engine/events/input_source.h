#pragma once
// The input that the input modules read: the mouse, touches, and named axes and
// buttons for navigation. There is no device behind it: the runner (its input
// scripts and its live window) and tests drive it by code.
//
// Changes take effect in the next frame: a press made between two frames (or
// during one) reads as "down" for exactly the following frame, and as held from
// then until its release, which reads as "up" for one frame. A press and a
// release before the same frame read as down and up in that frame. Touches
// move through their phases the same way: a touch begun reads as Began for one
// frame, then Stationary until it moves (Moved, one frame per move) or ends
// (Ended or Canceled, one frame; then it is gone). A touch ended before the
// frame that would show its beginning reads as Began in that frame and as
// Ended in the next.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/enum_names.h"
#include "engine/math.h"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

constexpr auto EnumNamesOf(TouchPhase) {
  return std::to_array<EnumName<TouchPhase>>({{"Began", TouchPhase::Began},
                                              {"Moved", TouchPhase::Moved},
                                              {"Stationary", TouchPhase::Stationary},
                                              {"Ended", TouchPhase::Ended},
                                              {"Canceled", TouchPhase::Canceled}});
}

struct TouchRecord {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class InputSource {
 public:
  // Frames are the engine's; the engine must outlive the source's use.
  explicit InputSource(const Engine& engine);

  // Whether the input modules should read the mouse and the touches.
  bool mousePresent = true;
  bool touchSupported = true;
  // The first touch also reads as the mouse: its position, and button 0 going
  // down, held and up with the touch. The mouse stays where the touch left it.
  bool simulateMouseWithTouches = false;

  // --- reading (as the current frame sees it) ---
  Vector2 MousePosition() const;
  // Buttons 0 (left), 1 (right) and 2 (middle); others throw std::invalid_argument.
  bool WasMouseButtonPressed(int button) const;
  bool IsMouseButtonHeld(int button) const;
  bool WasMouseButtonReleased(int button) const;
  Vector2 MouseScrollDelta() const;

  std::vector<TouchRecord> Touches() const;  // in the order the fingers went down
  int TouchCount() const { return static_cast<int>(Touches().size()); }

  float GetAxisRaw(const std::string& name) const;  // 0 for an axis never set
  bool GetButtonDown(const std::string& name) const;
  bool GetButton(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;

  // --- driving ---
  void SetMousePosition(Vector2 position);
  void PressMouseButton(int button);    // no effect while held
  void ReleaseMouseButton(int button);  // no effect while not held
  void Scroll(Vector2 delta);           // adds to the next frame's scroll delta

  // Throw std::invalid_argument for a finger that is already down (Begin) or
  // not down (the others).
  void BeginTouch(int finger_id, Vector2 position);
  void MoveTouch(int finger_id, Vector2 position);
  void EndTouch(int finger_id);
  void CancelTouch(int finger_id);

  void SetAxis(const std::string& name, float value);
  void PressButton(const std::string& name);
  void ReleaseButton(const std::string& name);

 private:
  static constexpr uint64_t kNever = UINT64_MAX;

  struct Edges {
    bool held = false;
    uint64_t down_frame = kNever;  // the frame that reads it as down
    uint64_t up_frame = kNever;
    void Press(uint64_t frame);
    void Release(uint64_t frame);
    bool Down(uint64_t now) const { return down_frame == now; }
    bool Up(uint64_t now) const { return up_frame == now; }
    bool Held(uint64_t now) const { return held || Down(now); }
  };
  struct Finger {
    TouchRecord touch;            // as of phase_frame
    uint64_t phase_frame = 0;     // the frame that reads touch.phase
    uint64_t end_frame = kNever;  // set for a touch ended before its Began was read
    TouchPhase end_phase = TouchPhase::Ended;
  };

  uint64_t Now() const;
  uint64_t Next() const { return Now() + 1; }
  static const Edges& MouseButton(const Edges (&buttons)[3], int button);
  // The finger as the frame reads it; false when it is not down then.
  static bool View(const Finger& finger, uint64_t frame, TouchRecord& out);
  Finger& DownFinger(int finger_id);  // down as the next frame will read it
  void EndFinger(int finger_id, TouchPhase phase);
  void FollowWithMouse(const Finger& finger);
  void Forget();  // fingers no frame will read again
  bool SimulatedMouse(TouchRecord& first) const;

  const Engine* engine_;
  Vector2 mouse_position_;
  Edges mouse_buttons_[3];
  Vector2 scroll_;
  uint64_t scroll_frame_ = kNever;
  std::vector<Finger> fingers_;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, Edges, std::less<>> buttons_;
};

}  // namespace engine
