/*
 * Keeps a toggle's on state, its graphic's alpha and its group membership in step. Clicks and
 * submits go through Click to Set, which redraws, then has the joined group turn the others off.
 * group_ is the group asked for and joined_ the one entered; they may differ while the toggle is
 * disabled.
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
  LeaveGroup();
  group_ = std::move(group);
  if (IsActiveAndEnabled()) JoinGroup();
}

void Toggle::JoinGroup() {
  if (!group_ || joined_ == group_) return;
  LeaveGroup();
  joined_ = group_;
  joined_->Add(std::static_pointer_cast<Toggle>(shared_from_this()));
  // When two toggles that are both on join, the second turns the first off.
  if (is_on_) joined_->NotifyToggleOn(*this);
}

void Toggle::LeaveGroup() {
  if (joined_) joined_->Remove(*this);
  joined_.reset();
}

void Toggle::OnEnable() {
  ShowState();
  JoinGroup();
}

void Toggle::OnDisable() {
  LeaveGroup();
}

void Toggle::Set(bool on, bool notify) {
  if (on == is_on_) return;
  is_on_ = on;
  ShowState();
  // Only turning on reaches the group, and it does so before this toggle's own listeners run.
  if (on && joined_) joined_->NotifyToggleOn(*this);
  if (notify) on_value_changed_.Invoke(on);
}

void Toggle::ShowState() {
  if (graphic_ && !graphic_->IsDestroyed()) graphic_->Renderer().SetAlpha(is_on_ ? 1.f : 0.f);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  if (is_on_ && joined_ && !joined_->AllowSwitchOff()) return false;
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
  LeaveGroup();
  Selectable::OnDestroy();
}

}  // namespace engine::ui
