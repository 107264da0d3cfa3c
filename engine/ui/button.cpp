/*
 * Pointer clicks and submits both go through Click, which checks interactability before it calls
 * the listeners.
 */
#include "engine/ui/button.h"

namespace engine::ui {

bool Button::Click() {
  if (!IsInteractable()) return false;
  on_click_.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Left) Click();
}

void Button::OnSubmit(BaseEventData&) {
  Click();
}

}  // namespace engine::ui
