#pragma once
// The input module for mouse, touch and navigation input. Each frame:
// update-selected to the selected object; then the touches, or the mouse when
// there are none (touch support off, or no finger down); then, unless the
// selected object used its update, move (with repeat delay), submit and cancel
// to the selected object.
//
// A press sends pointer-down to the nearest down receiver under the pointer
// (the nearest click receiver stands in when there is none), finds the drag
// receiver and sends it initialize-potential-drag, and clears the selection
// when the press is on something other than the selected object (selecting
// the pressed object is the pressed control's part). A release sends
// pointer-up to the press receiver, then click when the release is over the
// press's click receiver and the press did not turn into a drag, then, after
// a drag, drop to the nearest drop receiver under the pointer and end-drag.
// A finger hovers only while down: it enters at its press and leaves at its
// release.
//
// Derived modules may feed presses of their own through the protected touch
// operations.

#include <limits>
#include <string>

#include "engine/events/pointer_input_module.h"
#include "engine/settings_fields.h"

namespace engine {

// Its settings are the axis and button names and the repeat timing; the
// input source it reads is the engine's (or one a test gives), not a setting.
class StandaloneInputModule : public PointerInputModule {
  M3_SCENE_SETTINGS(StandaloneInputModule)

 public:
  template <class V>
  static void Settings(V& v) {
    using M = StandaloneInputModule;
    v("horizontalAxis", &M::horizontalAxis);
    v("verticalAxis", &M::verticalAxis);
    v("submitButton", &M::submitButton);
    v("cancelButton", &M::cancelButton);
    v("inputActionsPerSecond", &M::inputActionsPerSecond);
    v("repeatDelay", &M::repeatDelay);
  }

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  // Repeats per second of a held move, after the first repeat's delay.
  float inputActionsPerSecond = 10;
  float repeatDelay = 0.5f;

  void Process() override;
  // Selects the event system's first selected object when nothing is selected.
  void ActivateModule() override;

 protected:
  // All touches of the frame; false when there are none (or no touch support).
  bool ProcessTouchEvents();
  void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMouseEvent();
  void ProcessMousePress(const MouseButtonState& button);

  // Each returns whether a receiver used its event.
  bool SendUpdateEventToSelectedObject();
  bool SendMoveEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();

  void DeselectIfSelectionChanged(const Ref<SceneObject>& pressed_over, BaseEventData& data);

 private:
  void Press(PointerEventData& data, const Ref<SceneObject>& over, bool touch);
  void Release(PointerEventData& data, const Ref<SceneObject>& over);
  double Now() const;

  int consecutive_moves_ = 0;
  double previous_action_time_ = -std::numeric_limits<double>::infinity();
  Vector2 last_move_;
};

}  // namespace engine
