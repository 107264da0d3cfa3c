#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill rectangle
// that spans the filled part of its parent (through its anchors, or through the
// fill amount when the fill carries a filled image) and by an optional handle
// placed at the value. Setting the value clamps it (and rounds it with whole
// numbers); OnValueChanged runs only when the stored value actually changes.
//
// The pointer sets the value where it presses and drags along the track (the
// handle's parent rectangle, else the fill's, else the slider's own): the end
// the value starts from maps to the minimum. Dragging starts at the first
// movement. A move along the slider's axis while it is selected steps the
// value by one with whole numbers, else by a tenth of the range.
//
// Enabling the slider shows its value in the fill and handle; settings set at
// once (a copy, a scene file) show that way once the tree is enabled.

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr auto EnumNamesOf(SliderDirection) {
  using enum SliderDirection;
  return std::to_array<EnumName<SliderDirection>>({{"LeftToRight", LeftToRight},
                                                   {"RightToLeft", RightToLeft},
                                                   {"BottomToTop", BottomToTop},
                                                   {"TopToBottom", TopToBottom}});
}

class Slider : public Selectable,
               public InitializePotentialDragReceiver,
               public DragReceiver,
               public MoveReceiver {
 public:
  M3_SCENE_SETTINGS(Slider)

 public:
  template <class V>
  static void Settings(V& v) {
    Selectable::Settings(v);
    v("minValue", &Slider::min_);
    v("maxValue", &Slider::max_);
    v("wholeNumbers", &Slider::whole_numbers_);
    v("value", &Slider::value_);
    v("direction", &Slider::direction_);
    v("fillRect", &Slider::fill_);
    v("handleRect", &Slider::handle_);
  }
  // The value is kept in the range set with it.
  void OnSettingsApplied() override;

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // The value is clamped into the new range, which may notify.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool WholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool on);

  float Value() const { return value_; }
  // Throws std::invalid_argument for NaN.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // Where the value lies in the range, 0..1; 0 when the range is empty.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection direction);
  const Ref<UIRectangle>& FillRect() const { return fill_; }
  void SetFillRect(Ref<UIRectangle> fill);
  const Ref<UIRectangle>& HandleRect() const { return handle_; }
  void SetHandleRect(Ref<UIRectangle> handle);

  ListenerList<float>& OnValueChanged() { return on_value_changed_; }

  // The rectangle the value spans.
  UIRectangle& Track() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnMove(AxisEventData& data) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  bool IsHorizontal() const;
  // The value grows right to left or top to bottom.
  bool IsReversed() const;
  void SetValueAt(Vector2 screen_point);
  float Constrained(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();

  float min_ = 0;
  float max_ = 1;
  bool whole_numbers_ = false;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<UIRectangle> fill_;
  Ref<UIRectangle> handle_;
  ListenerList<float> on_value_changed_;
};

}  // namespace engine::ui
