/*
 * Keeps a number within a range and shows it in a fill and a handle by setting their anchors.
 * Pointer presses, drags and navigation moves are turned into a value and end, like the value
 * setters, in Set, which constrains it, redraws and then notifies on a change. Applied settings
 * write the members directly, so OnSettingsApplied only constrains the value and the redraw waits
 * for OnEnable.
 */
#include "engine/ui/slider.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/image.h"

namespace engine::ui {
namespace {

float RequireNumber(float v) {
  // A stored NaN would never equal itself, so Set would report a change on each call.
  if (std::isnan(v)) throw std::invalid_argument("a slider value must be a number");
  return v;
}

}  // namespace

void Slider::SetMinValue(float v) {
  min_ = RequireNumber(v);
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = RequireNumber(v);
  // Fits the current value to the new range: with a minimum of 0, 8 under a new maximum of 5
  // becomes 5 and notifies.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_numbers_ = on;
  Set(value_, true);
}

void Slider::SetValue(float v) {
  Set(RequireNumber(v), true);
}

void Slider::SetValueWithoutNotify(float v) {
  Set(RequireNumber(v), false);
}

float Slider::NormalizedValue() const {
  return InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(Lerp(min_, max_, Clamp01(RequireNumber(t))));
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(Ref<UIRectangle> fill) {
  fill_ = std::move(fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(Ref<UIRectangle> handle) {
  handle_ = std::move(handle);
  UpdateVisuals();
}

void Slider::OnSettingsApplied() {
  value_ = Constrained(value_);
}

float Slider::Constrained(float v) const {
  // A reversed range (min above max) still clamps between the two ends.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Clamp(v, lo, hi);
  return whole_numbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float next = Constrained(v);
  bool changed = next != value_;
  value_ = next;
  // Stored and drawn before listeners run, so they find the new value in place. Runs even without
  // a change, since a new range can move the normalized value.
  UpdateVisuals();
  if (changed && notify) on_value_changed_.Invoke(value_);
}

bool Slider::IsHorizontal() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
}

bool Slider::IsReversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
  bool reversed = IsReversed();
  int axis = IsHorizontal() ? 0 : 1;
  float t = NormalizedValue();
  if (fill_ && !fill_->IsDestroyed()) {
    Vector2 anchor_min{0, 0}, anchor_max{1, 1};
    auto image = fill_->Owner().GetComponent<Image>();
    // A filled image shows the value by its fill amount, so its anchors span the whole parent.
    if (image && image->Type() == ImageType::Filled) {
      image->SetFillAmount(t);
    } else if (reversed) {
      // Right to left at 0.25, the fill covers 0.75..1 of its parent.
      anchor_min[axis] = 1 - t;
    } else {
      anchor_max[axis] = t;
    }
    fill_->SetAnchorMin(anchor_min);
    fill_->SetAnchorMax(anchor_max);
  }
  if (handle_ && !handle_->IsDestroyed()) {
    Vector2 anchor_min{0, 0}, anchor_max{1, 1};
    anchor_min[axis] = anchor_max[axis] = reversed ? 1 - t : t;
    handle_->SetAnchorMin(anchor_min);
    handle_->SetAnchorMax(anchor_max);
  }
}

// ---------------------------------------------------------------- input

UIRectangle& Slider::Track() const {
  for (const Ref<UIRectangle>* part : {&handle_, &fill_})
    if (*part && !(*part)->IsDestroyed())
      if (UIRectangle* parent = (*part)->ParentRectangle()) return *parent;
  return Rectangle();
}

void Slider::SetValueAt(Vector2 screen_point) {
  UIRectangle& track = Track();
  Vector2 local;
  if (!track.ScreenPointToLocalPoint(screen_point, local)) return;
  int axis = IsHorizontal() ? 0 : 1;
  Rect r = track.LocalRect();
  float length = r.Size()[axis];
  // No length leaves nothing to divide by; the value stays.
  if (!(length > 0)) return;
  float t = Clamp01((local[axis] - r.Min()[axis]) / length);
  // A press a quarter along from the left gives 0.75 when the value runs right to left.
  SetNormalizedValue(IsReversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (TakesPointer(data)) SetValueAt(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  // The value follows the pointer from its first movement.
  if (TakesPointer(data)) data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  if (TakesPointer(data)) SetValueAt(data.position);
}

void Slider::OnMove(AxisEventData& data) {
  if (!IsInteractable()) return;
  float step = AxisStep(data.moveDir, IsHorizontal());
  if (step == 0) return;
  if (IsReversed()) step = -step;
  // Over 0..50 a step is 5; a reversed range makes it negative, which still heads for the maximum.
  SetValue(value_ + step * (whole_numbers_ ? 1 : (max_ - min_) * 0.1f));
  data.Use();
}

}  // namespace engine::ui
