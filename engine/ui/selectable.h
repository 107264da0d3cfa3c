#pragma once
// The base of controls the player operates (buttons, sliders). A control
// responds only while it is interactable, active and enabled, and every
// canvas group above it lets it be interactable; otherwise it still receives
// its events (so they go no further up) but does nothing with them.
//
// A left press on an interactable control selects it through the event
// system. Being a select receiver also keeps a press on the control that is
// already selected from deselecting it first.
//
// The target graphic is the graphic that shows the control (a button's
// background); it is the control's data for scripts and scene files, which
// the control itself does not change.

#include "engine/events/event_data.h"
#include "engine/events/receivers.h"
#include "engine/settings_fields.h"
#include "engine/ui/graphic.h"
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
  const Ref<Graphic>& TargetGraphic() const { return target_graphic_; }
  void SetTargetGraphic(Ref<Graphic> graphic) { target_graphic_ = std::move(graphic); }

  UIRectangle& Rectangle() const { return *rectangle_; }

  // Derived controls that override it call it.
  void OnPointerDown(PointerEventData& data) override;
  void OnSelect(BaseEventData&) override {}
  void OnDeselect(BaseEventData&) override {}

 protected:
  // The settings every control has, listed first by the controls.
  template <class V>
  static void Settings(V& v) {
    v("interactable", &Selectable::interactable_);
    v("targetGraphic", &Selectable::target_graphic_);
  }

  void OnCreate() override;
  // A left-button event while the control is interactable.
  bool TakesPointer(const PointerEventData& data) const;

 private:
  bool interactable_ = true;
  Ref<Graphic> target_graphic_;
  Ref<UIRectangle> rectangle_;
};

// The step a navigation move makes along a control's axis: -1, 0 or +1
// (left and down are negative; a move across the axis is none).
float AxisStep(MoveDirection direction, bool horizontal);

}  // namespace engine::ui
