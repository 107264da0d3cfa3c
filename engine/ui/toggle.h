#pragma once
// A toggle: an on/off control. A left click or a submit while it is
// interactable flips it, and OnValueChanged runs with the new state whenever
// the state changes. The graphic (a checkmark) shows while it is on: its
// canvas renderer's alpha is 1 when on and 0 when off.
//
// In a toggle group at most one toggle is on: turning one on turns the others
// off, and, unless the group allows switching off, a click does not turn off
// the one that is on. A toggle is a member of its group while it is active
// and enabled, so one set up in an inactive tree (a copy, a scene file being
// read) joins its group, and shows its state, only once the tree is enabled.

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickReceiver, public SubmitReceiver {
 public:
  M3_SCENE_SETTINGS(Toggle)

 public:
  template <class V>
  static void Settings(V& v) {
    Selectable::Settings(v);
    v("isOn", &Toggle::is_on_);
    v("graphic", &Toggle::graphic_);
    v("group", &Toggle::group_);
  }

  bool IsOn() const { return is_on_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  const Ref<Graphic>& GetGraphic() const { return graphic_; }
  void SetGraphic(Ref<Graphic> graphic);
  // Leaves the old group and joins the new one (null for none) when active
  // and enabled. A toggle that joins while on turns the group's other
  // toggles off.
  const Ref<ToggleGroup>& Group() const { return group_; }
  void SetGroup(Ref<ToggleGroup> group);

  ListenerList<bool>& OnValueChanged() { return on_value_changed_; }

  // What the player's click does: flips the state when interactable (a group
  // may refuse turning it off). Returns whether the state changed.
  bool Click();

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowState();
  void JoinGroup();
  void LeaveGroup();

  bool is_on_ = true;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> joined_;  // the group it is a member of now
  ListenerList<bool> on_value_changed_;
};

}  // namespace engine::ui
