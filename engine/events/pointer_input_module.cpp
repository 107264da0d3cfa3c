/*
 * Keeps per-pointer records alive between frames so that movement, hover and a running press can
 * be worked out from what the last frame left in them. The derived module first has a record
 * filled from a touch or the mouse, then does its press handling on it, then calls ProcessMove and
 * ProcessDrag. The map holds shared records, so what those steps write is what the next frame
 * starts from. A raycast supplies the object under the pointer, which hover and press handling
 * both read from the record.
 */
#include "engine/events/pointer_input_module.h"

#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"

namespace engine {

// PressedAndReleased counts here and in ReleasedThisFrame, so a click that fits into one frame
// still gets both halves handled.
bool PointerInputModule::MouseButtonState::PressedThisFrame() const {
  return state == FramePressState::Pressed || state == FramePressState::PressedAndReleased;
}

bool PointerInputModule::MouseButtonState::ReleasedThisFrame() const {
  return state == FramePressState::Released || state == FramePressState::PressedAndReleased;
}

Ref<PointerEventData> PointerInputModule::PointerData(int pointer_id) const {
  auto it = pointer_data_.find(pointer_id);
  return it == pointer_data_.end() ? nullptr : it->second;
}

// Answers from the hover target recorded last, without a new raycast.
bool PointerInputModule::IsPointerOverObject(int pointer_id) const {
  auto data = PointerData(pointer_id);
  return data && LiveOrNull(data->pointerEnter);
}

std::pair<Ref<PointerEventData>, bool> PointerInputModule::GetPointerData(int pointer_id,
                                                                          bool create) {
  if (auto data = PointerData(pointer_id)) return {data, false};
  if (!create) return {nullptr, false};
  auto data = std::make_shared<PointerEventData>(RequireEventSystem());
  data->pointerId = pointer_id;
  pointer_data_[pointer_id] = data;
  return {data, true};
}

// The address is compared as well as the id, so a stale record can't remove a newer one kept under
// the same id.
void PointerInputModule::RemovePointerData(const PointerEventData& data) {
  auto it = pointer_data_.find(data.pointerId);
  if (it != pointer_data_.end() && it->second.get() == &data) pointer_data_.erase(it);
}

Ref<PointerEventData> PointerInputModule::GetTouchPointerEventData(const TouchRecord& touch,
                                                                   bool& pressed, bool& released) {
  auto [data, created] = GetPointerData(touch.fingerId, true);
  data->Reset();
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  if (created) data->position = touch.position;
  // Measured against the stored position, so it must come before the overwrite below: stored (10,
  // 5) and touch (14, 5) give (4, 0). A press gets zero, or a finger landing elsewhere would seem
  // to jump there.
  data->delta = pressed ? Vector2{} : (touch.position - data->position);
  data->position = touch.position;
  data->button = PointerButton::Left;
  if (touch.phase == TouchPhase::Canceled) {
    data->pointerCurrentRaycast.Clear();
  } else {
    RequireEventSystem()->RaycastAll(*data, raycast_cache_);
    data->pointerCurrentRaycast = FindFirstRaycast(raycast_cache_);
    // Emptied after use so the cache keeps no references to hit objects between frames.
    raycast_cache_.clear();
  }
  return data;
}

FramePressState PointerInputModule::StateForMouseButton(const InputSource& input, int button) {
  bool down = input.WasMouseButtonPressed(button);
  bool up = input.WasMouseButtonReleased(button);
  // Tested first; otherwise the release of a one-frame click would be lost behind Pressed.
  if (down && up) return FramePressState::PressedAndReleased;
  if (down) return FramePressState::Pressed;
  if (up) return FramePressState::Released;
  return FramePressState::NotChanged;
}

// One raycast, made with the left record, serves all three buttons.
PointerInputModule::MouseState PointerInputModule::GetMousePointerEventData() {
  auto& input = Input();
  auto [left, created] = GetPointerData(kMouseLeftId, true);
  left->Reset();
  Vector2 position = input.MousePosition();
  if (created) left->position = position;
  left->delta = position - left->position;
  left->position = position;
  left->scrollDelta = input.MouseScrollDelta();
  left->button = PointerButton::Left;
  RequireEventSystem()->RaycastAll(*left, raycast_cache_);
  left->pointerCurrentRaycast = FindFirstRaycast(raycast_cache_);
  raycast_cache_.clear();

  MouseState state;
  state[0] = {left, StateForMouseButton(input, 0)};
  const int ids[] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
  const PointerButton buttons[] = {PointerButton::Left, PointerButton::Right,
                                   PointerButton::Middle};
  for (int b = 1; b < 3; ++b) {
    auto data = GetPointerData(ids[b], true).first;
    data->Reset();
    data->position = left->position;
    data->delta = left->delta;
    data->scrollDelta = left->scrollDelta;
    data->pointerCurrentRaycast = left->pointerCurrentRaycast;
    // This is the hover target from before this frame's ProcessMove, which runs later and on the
    // left record.
    data->pointerEnter = left->pointerEnter;
    data->button = buttons[b];
    state[b] = {data, StateForMouseButton(input, b)};
  }
  return state;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, LiveOrNull(data.pointerCurrentRaycast.object));
}

bool PointerInputModule::ShouldStartDrag(Vector2 press_position, Vector2 position, float threshold,
                                         bool use_drag_threshold) {
  if (!use_drag_threshold) return true;
  // Compares squares to avoid a root. With threshold 10, a move of (6, 8) gives 36 + 64 = 100,
  // which just starts the drag.
  return SquaredLength(press_position - position) >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !LiveOrNull(data.pointerDrag)) return;
  if (!data.dragging &&
      ShouldStartDrag(data.pressPosition, data.position,
                      static_cast<float>(RequireEventSystem()->pixelDragThreshold),
                      data.useDragThreshold)) {
    EventRouting::Execute<BeginDragReceiver>(data.pointerDrag, data);
    // Set after begin-drag is sent, so its receiver still sees dragging as false.
    data.dragging = true;
    data.eligibleForClick = false;
  }
  if (!data.dragging) return;
  if (data.PointerPress() != data.pointerDrag) {
    EventRouting::Execute<PointerUpReceiver>(data.PointerPress(), data);
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
  }
  EventRouting::Execute<DragReceiver>(data.pointerDrag, data);
}

void PointerInputModule::DeactivateModule() {
  // The records are moved out first because exit receivers run during the loop and may reach this
  // module; changing the member map then can't disturb the iteration.
  auto pointers = std::move(pointer_data_);
  pointer_data_.clear();
  for (auto& [id, data] : pointers) HandlePointerExitAndEnter(*data, nullptr);
  if (auto system = OwningEventSystem()) system->SetSelectedObject(nullptr, GetBaseEventData());
}

}  // namespace engine
