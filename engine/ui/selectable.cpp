/*
 * Decides whether a control may respond to input, selects it on a left press, and turns navigation
 * directions into signed steps for derived controls.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

void Selectable::OnCreate() {
  // Rectangle() dereferences this, so it must not be called earlier.
  rectangle_ = UIRectangle::Of(Owner());
}

bool Selectable::IsInteractable() const {
  // Worked out on each call, so a changed group counts from the next event.
  return interactable_ && IsActiveAndEnabled() && EffectOfGroups(Owner()).interactable;
}

bool Selectable::TakesPointer(const PointerEventData& data) const {
  return data.button == PointerButton::Left && IsInteractable();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (TakesPointer(data)) data.SetSelectedObject(OwnerRef());
}

float AxisStep(MoveDirection direction, bool horizontal) {
  switch (direction) {
    case MoveDirection::Left:
      return horizontal ? -1 : 0;
    case MoveDirection::Right:
      return horizontal ? 1 : 0;
    case MoveDirection::Down:
      return horizontal ? 0 : -1;
    case MoveDirection::Up:
      return horizontal ? 0 : 1;
    case MoveDirection::None:
      break;
  }
  return 0;
}

}  // namespace engine::ui
