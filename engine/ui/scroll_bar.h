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
//
// Enabling the bar places its handle; settings set at once (a copy, a scene
// file) show that way once the tree is enabled.

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

enum class ScrollBarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr auto EnumNamesOf(ScrollBarDirection) {
  using enum ScrollBarDirection;
  return std::to_array<EnumName<ScrollBarDirection>>({{"LeftToRight", LeftToRight},
                                                      {"RightToLeft", RightToLeft},
                                                      {"BottomToTop", BottomToTop},
                                                      {"TopToBottom", TopToBottom}});
}

class ScrollBar : public Selectable,
                  public InitializePotentialDragReceiver,
                  public BeginDragReceiver,
                  public DragReceiver,
                  public MoveReceiver {
 public:
  M3_SCENE_SETTINGS(ScrollBar)

 public:
  template <class V>
  static void Settings(V& v) {
    Selectable::Settings(v);
    v("value", &ScrollBar::value_);
    v("size", &ScrollBar::size_);
    v("numberOfSteps", &ScrollBar::steps_);
    v("direction", &ScrollBar::direction_);
    v("handleRect", &ScrollBar::handle_);
  }
  // Size, steps and value are kept as their setters keep them.
  void OnSettingsApplied() override;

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

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  static int ClampedSteps(int steps);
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
