#pragma once
// A scroll bar: a handle of `size` (a fraction of the track, 0..1) whose
// position is the value, 0..1. The handle spans its parent rectangle (the
// track) through its anchors. With numberOfSteps above 1 the value snaps to
// that many evenly spaced values. OnValueChanged runs when the stored value
// changes.
//
// Dragging the handle moves the value with the pointer, keeping the point of
// the handle that was grabbed under it; a press on the track beside the handle
// moves the value a handle's size towards the press. A move along its axis
// while selected steps the value by a step (a tenth without steps).

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

enum class ScrollBarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class ScrollBar : public Selectable,
                  public InitializePotentialDragReceiver,
                  public BeginDragReceiver,
                  public DragReceiver,
                  public MoveReceiver {
 public:
  // Clamped to 0..1 and snapped to the steps; throws std::invalid_argument for NaN.
  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // Clamped to 0..1; throws std::invalid_argument for NaN.
  float Size() const { return size_; }
  void SetSize(float size);
  // 0 or 1: continuous. Clamped to 0..11.
  int NumberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps);
  ScrollBarDirection Direction() const { return direction_; }
  void SetDirection(ScrollBarDirection direction);
  const Ref<UIRectangle>& HandleRect() const { return handle_; }
  void SetHandleRect(Ref<UIRectangle> handle);

  ListenerList<float>& OnValueChanged() { return on_value_changed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnMove(AxisEventData& data) override;

 private:
  bool IsHorizontal() const;
  bool IsReversed() const;
  int AxisIndex() const { return IsHorizontal() ? 0 : 1; }
  UIRectangle* Track() const;
  bool HasHandle() const { return handle_ && !handle_->IsDestroyed(); }
  float Snapped(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();

  float value_ = 0;
  float size_ = 0.2f;
  int steps_ = 0;
  ScrollBarDirection direction_ = ScrollBarDirection::LeftToRight;
  Ref<UIRectangle> handle_;
  Vector2 grab_offset_;  // the pointer's point in the handle, from its centre
  ListenerList<float> on_value_changed_;
};

}  // namespace engine::ui
