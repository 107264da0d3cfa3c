#pragma once
// A button: a click calls the click listeners while the button is interactable.
// A left click of the pointer and a submit while it is selected click it.

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickReceiver, public SubmitReceiver {
 public:
  ListenerList<>& OnClick() { return on_click_; }
  // A click from the pointer or from code: invokes OnClick when interactable;
  // returns whether it did.
  bool Click();

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;

 private:
  ListenerList<> on_click_;
};

}  // namespace engine::ui
