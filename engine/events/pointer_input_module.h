#pragma once
// Input modules driven by pointers: keeps one pointer record per mouse button
// and per finger, fills it from the input source and a raycast every frame, and
// runs hover and drag for it. The press and release handling is the derived
// module's.

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "engine/events/base_input_module.h"

namespace engine {

// How a mouse button changed in this frame.
enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

class PointerInputModule : public BaseInputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  // The pointer record of the id (a finger id, or one of the mouse ids); null
  // when there is none.
  Ref<PointerEventData> PointerData(int pointer_id) const;
  bool IsPointerOverObject(int pointer_id) const override;

  // Leaves every hovered object, forgets all pointers and clears the selection.
  void DeactivateModule() override;

 protected:
  struct MouseButtonState {
    Ref<PointerEventData> data;
    FramePressState state = FramePressState::NotChanged;
    bool PressedThisFrame() const;
    bool ReleasedThisFrame() const;
  };
  using MouseState = std::array<MouseButtonState, 3>;  // left, right, middle

  // The record of the id, made when create is set; second: whether it was made.
  std::pair<Ref<PointerEventData>, bool> GetPointerData(int pointer_id, bool create);
  void RemovePointerData(const PointerEventData& data);

  // Fills the finger's record: position and delta, and what lies under it (a
  // cancelled touch hits nothing). pressed: the touch began, or the finger is
  // new; released: it ended or was cancelled.
  Ref<PointerEventData> GetTouchPointerEventData(const TouchRecord& touch, bool& pressed,
                                                 bool& released);
  // Fills the three mouse button records (they share position and hit) and
  // reads each button's change.
  MouseState GetMousePointerEventData();

  // Hover follows the object under the pointer.
  void ProcessMove(PointerEventData& data);
  // Begin-drag once the press moved past the threshold (when the press uses
  // it), then drag on every movement. A drag is not a click: it takes the press
  // out of the click, and ends the press on a press receiver other than the
  // drag receiver with pointer-up.
  void ProcessDrag(PointerEventData& data);

  static bool ShouldStartDrag(Vector2 press_position, Vector2 position, float threshold,
                              bool use_drag_threshold);
  static FramePressState StateForMouseButton(const InputSource& input, int button);

 private:
  std::map<int, Ref<PointerEventData>> pointer_data_;
  std::vector<RaycastResult> raycast_cache_;
};

}  // namespace engine
