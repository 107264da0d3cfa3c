#pragma once
// A button: a click calls the click listeners while the button is interactable.
// A left click of the pointer and a submit while it is selected click it.

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// Its listeners are not settings: a copy has none.
class Button : public Selectable, public PointerClickReceiver, public SubmitReceiver {
 public:
  M3_SCENE_SETTINGS(Button)

 public:
  template <class V>
  static void Settings(V& v) {
    Selectable::Settings(v);
  }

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
