#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

void Selectable::OnCreate() {
  rectangle_ = UIRectangle::Of(Owner());
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && EffectOfGroups(Owner()).interactable;
}

bool Selectable::TakesPointer(const PointerEventData& data) const {
  return data.button == PointerButton::Left && IsInteractable();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (TakesPointer(data)) data.SetSelectedObject(OwnerRef());
}

}  // namespace engine::ui
