#pragma once
// A group of toggles of which at most one is on (see Toggle). With
// allowSwitchOff, the one that is on may be clicked off, leaving none on.
// Its members are the active and enabled toggles that name it.

#include <vector>

#include "engine/settings_fields.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  M3_SCENE_SETTINGS(ToggleGroup)

 public:
  template <class V>
  static void Settings(V& v) {
    v("allowSwitchOff", &ToggleGroup::allow_switch_off_);
  }

  bool AllowSwitchOff() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool on) { allow_switch_off_ = on; }

  // The member toggles that are not destroyed, in the order they joined.
  std::vector<Ref<Toggle>> Toggles() const;
  std::vector<Ref<Toggle>> ActiveToggles() const;  // those that are on
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  // Turns every member off, notifying each that changes.
  void SetAllTogglesOff();

  // Turns every member but `on` off, notifying those that change.
  void NotifyToggleOn(const Toggle& on);

 private:
  friend class Toggle;
  void Add(const Ref<Toggle>& toggle);
  void Remove(const Toggle& toggle);

  bool allow_switch_off_ = false;
  std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace engine::ui
