/*
 * Turns presses, drags and move events into a value from 0 to 1 and shows it through the handle's
 * anchors. Input ends in Set, which snaps and stores the value, places the handle and then tells
 * the listeners. The stored value is independent of direction: input and drawing each flip it for
 * reversed bars. A drag relies on OnBeginDrag having set the grab offset that OnDrag subtracts.
 */
#include "engine/ui/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {
namespace {

float RequireNumber(float v, const char* what) {
  if (std::isnan(v))
    throw std::invalid_argument(std::string("a scroll bar's ") + what + " must be a number");
  return v;
}

}  // namespace

void ScrollBar::SetSize(float size) {
  size_ = Clamp01(RequireNumber(size, "size"));
  UpdateVisuals();
}

int ScrollBar::ClampedSteps(int steps) {
  return std::clamp(steps, 0, 11);
}

void ScrollBar::SetNumberOfSteps(int steps) {
  steps_ = ClampedSteps(steps);
  // Snaps the stored value to the new steps and notifies if that moves it: 0.4 with 3 steps
  // becomes 0.5.
  Set(value_, true);
}

// Settings write the fields directly, so the limits are applied here, without notifying. Steps
// come before the value because Snapped divides by them.
void ScrollBar::OnSettingsApplied() {
  size_ = Clamp01(size_);
  steps_ = ClampedSteps(steps_);
  value_ = Snapped(value_);
}

void ScrollBar::SetDirection(ScrollBarDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

void ScrollBar::SetHandleRect(Ref<UIRectangle> handle) {
  handle_ = std::move(handle);
  UpdateVisuals();
}

bool ScrollBar::IsHorizontal() const {
  return direction_ == ScrollBarDirection::LeftToRight ||
         direction_ == ScrollBarDirection::RightToLeft;
}

bool ScrollBar::IsReversed() const {
  return direction_ == ScrollBarDirection::RightToLeft ||
         direction_ == ScrollBarDirection::TopToBottom;
}

float ScrollBar::Snapped(float v) const {
  v = Clamp01(v);
  // With 5 steps, 0.4 * 4 = 1.6 rounds to 2, giving 0.5. A single step would divide by zero, hence
  // the check.
  if (steps_ > 1) v = std::round(v * (steps_ - 1)) / (steps_ - 1);
  return v;
}

void ScrollBar::Set(float v, bool notify) {
  const float next = Snapped(RequireNumber(v, "value"));
  const bool changed = next != value_;
  value_ = next;
  UpdateVisuals();
  if (changed && notify) on_value_changed_.Invoke(value_);
}

void ScrollBar::UpdateVisuals() {
  if (!HasHandle()) return;
  const int axis = AxisIndex();
  const float t = IsReversed() ? 1 - value_ : value_;
  Vector2 anchor_min{0, 0}, anchor_max{1, 1};
  // Size 0.2 at value 0.5 spans 0.4 to 0.6; at value 1 it ends exactly at 1.
  anchor_min[axis] = t * (1 - size_);
  anchor_max[axis] = anchor_min[axis] + size_;
  handle_->SetAnchorMin(anchor_min);
  handle_->SetAnchorMax(anchor_max);
}

UIRectangle* ScrollBar::Track() const {
  if (HasHandle())
    if (UIRectangle* parent = handle_->ParentRectangle()) return parent;
  return &Rectangle();
}

void ScrollBar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!TakesPointer(data) || !HasHandle()) return;
  if (handle_->ContainsScreenPoint(data.position)) return;  // a drag of the handle follows
  Vector2 local;
  if (!handle_->ScreenPointToLocalPoint(data.position, local)) return;
  // Beside the handle: a page towards the press.
  const int axis = AxisIndex();
  const bool beyond = local[axis] > handle_->LocalRect().Center()[axis];
  // On a reversed bar a press beyond the handle lowers the value instead.
  SetValue(value_ + ((beyond != IsReversed()) ? size_ : -size_));
}

void ScrollBar::OnInitializePotentialDrag(PointerEventData& data) {
  if (TakesPointer(data)) data.useDragThreshold = false;
}

void ScrollBar::OnBeginDrag(PointerEventData& data) {
  // Stays zero for a press off the handle, so the drag centres the handle on the pointer.
  grab_offset_ = {};
  if (!TakesPointer(data) || !HasHandle()) return;
  // Where the press grabbed the handle, kept under the pointer while it drags.
  Vector2 local;
  if (handle_->ContainsScreenPoint(data.pressPosition) &&
      handle_->ScreenPointToLocalPoint(data.pressPosition, local))
    grab_offset_ = local - handle_->LocalRect().Center();
}

void ScrollBar::OnDrag(PointerEventData& data) {
  if (!TakesPointer(data)) return;
  UIRectangle* track = Track();
  Vector2 local;
  if (!track->ScreenPointToLocalPoint(data.position, local)) return;
  const int axis = AxisIndex();
  const Rect r = track->LocalRect();
  const float room = r.Size()[axis] * (1 - size_);
  // A full-size handle has no room to move, and the division below needs room above 0.
  if (!(room > 0)) return;
  // Where the handle's lower edge goes, as a fraction of the room it moves in.
  const float centre = local[axis] - grab_offset_[axis];
  const float handle_length = r.Size()[axis] * size_;
  // On a track from 0 to 100 with size 0.2, a centre at 50 gives (50 - 10) / 80 = 0.5.
  const float t = Clamp01((centre - handle_length / 2 - r.Min()[axis]) / room);
  SetValue(IsReversed() ? 1 - t : t);
}

void ScrollBar::OnMove(AxisEventData& data) {
  if (!IsInteractable()) return;
  float step = AxisStep(data.moveDir, IsHorizontal());
  if (step == 0) return;
  if (IsReversed()) step = -step;
  SetValue(value_ + step * (steps_ > 1 ? 1.f / (steps_ - 1) : 0.1f));
  data.Use();
}

}  // namespace engine::ui
