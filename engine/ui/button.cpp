#include "engine/ui/button.h"

namespace engine::ui {

bool Button::Click() {
  if (!IsInteractable()) return false;
  on_click_.Invoke();
  return true;
}

}  // namespace engine::ui
