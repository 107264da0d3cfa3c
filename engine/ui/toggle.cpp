/*
 * Flips and shows an on/off state and keeps it in step with an optional group. User input goes
 * through Click, whose checks a direct SetIsOn skips; both end in Set.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine::ui {

void Toggle::SetGraphic(Ref<Graphic> graphic) {
  graphic_ = std::move(graphic);
  ShowState();
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
  if (group_ == group) return;
  if (group_) group_->Remove(*this);
  group_ = std::move(group);
  if (!group_) return;
  auto self = std::static_pointer_cast<Toggle>(shared_from_this());
  group_->Add(self);
  if (is_on_) group_->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (on == is_on_) return;
  is_on_ = on;
  ShowState();
  // The state is stored first, and the others are switched off before this toggle's listeners run.
  // Those others notify even when this call does not.
  if (on && group_) group_->NotifyToggleOn(*this);
  if (notify) on_value_changed_.Invoke(on);
}

void Toggle::ShowState() {
  if (graphic_ && !graphic_->IsDestroyed()) graphic_->Renderer().SetAlpha(is_on_ ? 1.f : 0.f);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  if (is_on_ && group_ && !group_->AllowSwitchOff()) return false;
  SetIsOn(!is_on_);
  return true;
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Left) Click();
}

void Toggle::OnSubmit(BaseEventData&) {
  Click();
}

void Toggle::OnDestroy() {
  if (group_) group_->Remove(*this);
  Selectable::OnDestroy();
}

}  // namespace engine::ui
