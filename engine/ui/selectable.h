#pragma once
// The base of controls the player operates (buttons, sliders). A control
// responds only while it is interactable, active and enabled, and every
// canvas group above it lets it be interactable.

#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

class Selectable : public UIBehaviour {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, active and enabled, and allowed by the canvas groups.
  bool IsInteractable() const;

  UIRectangle& Rectangle() const { return *rectangle_; }

 protected:
  void OnCreate() override;

 private:
  bool interactable_ = true;
  Ref<UIRectangle> rectangle_;
};

}  // namespace engine::ui
