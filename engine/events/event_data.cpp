/*
 * Answers questions about an event from what its record holds. The event system is held weakly, so
 * a kept record does not prolong its life; once it is gone, selection queries return null and
 * selection changes do nothing. The cameras come from the raycaster of the stored hit.
 */
#include "engine/events/event_data.h"

#include "engine/events/base_input_module.h"
#include "engine/events/event_system.h"
#include "engine/events/raycaster.h"

namespace engine {

BaseEventData::BaseEventData(const Ref<EventSystem>& event_system) : event_system_(event_system) {}

Ref<BaseInputModule> BaseEventData::CurrentInputModule() const {
  auto system = event_system_.lock();
  return system ? system->CurrentInputModule() : nullptr;
}

Ref<SceneObject> BaseEventData::SelectedObject() const {
  auto system = event_system_.lock();
  return system ? system->CurrentSelectedObject() : nullptr;
}

void BaseEventData::SetSelectedObject(const Ref<SceneObject>& object) {
  if (auto system = event_system_.lock()) system->SetSelectedObject(object, *this);
}

void PointerEventData::SetPointerPress(const Ref<SceneObject>& object) {
  // Repeating the same receiver must not overwrite LastPress. After A, null, B the last press is
  // null, since the null in between counts as a change.
  if (object == pointer_press_) return;
  last_press_ = pointer_press_;
  pointer_press_ = object;
}

bool PointerEventData::IsPointerMoving() const {
  return SquaredLength(delta) > 0;
}

bool PointerEventData::IsScrolling() const {
  return SquaredLength(scrollDelta) > 0;
}

Camera* PointerEventData::EnterEventCamera() const {
  return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->EventCamera() : nullptr;
}

Camera* PointerEventData::PressEventCamera() const {
  return pointerPressRaycast.module ? pointerPressRaycast.module->EventCamera() : nullptr;
}

}  // namespace engine
