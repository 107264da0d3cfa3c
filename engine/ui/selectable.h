#pragma once
// The base of controls the player operates (buttons, sliders). A control
// responds only while it is interactable, active and enabled, and every
// canvas group above it lets it be interactable; otherwise it still receives
// its events (so they go no further up) but does nothing with them.
//
// A left press on an interactable control selects it through the event
// system. Being a select receiver also keeps a press on the control that is
// already selected from deselecting it first.

#include "engine/events/event_data.h"
#include "engine/events/receivers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

class Selectable : public UIBehaviour,
                   public PointerDownReceiver,
                   public SelectReceiver,
                   public DeselectReceiver {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, active and enabled, and allowed by the canvas groups.
  bool IsInteractable() const;

  UIRectangle& Rectangle() const { return *rectangle_; }

  // Derived controls that override it call it.
  void OnPointerDown(PointerEventData& data) override;
  void OnSelect(BaseEventData&) override {}
  void OnDeselect(BaseEventData&) override {}

 protected:
  void OnCreate() override;
  // A left-button event while the control is interactable.
  bool TakesPointer(const PointerEventData& data) const;

 private:
  bool interactable_ = true;
  Ref<UIRectangle> rectangle_;
};

// The step a navigation move makes along a control's axis: -1, 0 or +1
// (left and down are negative; a move across the axis is none).
float AxisStep(MoveDirection direction, bool horizontal);

}  // namespace engine::ui
