#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

void Selectable::OnCreate() {
  rectangle_ = UIRectangle::Of(Owner());
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && EffectOfGroups(Owner()).interactable;
}

}  // namespace engine::ui
