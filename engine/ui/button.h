#pragma once
// A button: a click calls the click listeners while the button is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  UIEvent<>& OnClick() { return on_click_; }
  // A click from the pointer or from code: invokes OnClick when interactable;
  // returns whether it did.
  bool Click();

 private:
  UIEvent<> on_click_;
};

}  // namespace engine::ui
