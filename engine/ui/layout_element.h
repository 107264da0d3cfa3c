#pragma once
// The sizes a layout group gives one child, set by hand. A size below 0 is
// unset: the child's own size (from a layout group or an image on it) counts
// for that one. ignoreLayout takes the child out of its parent group: the group
// neither places it nor counts it. Every change marks the layout for rebuild.

#include "engine/settings_fields.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class LayoutElement : public UIBehaviour {
 public:
  M3_SCENE_SETTINGS(LayoutElement)

 public:
  template <class V>
  static void Settings(V& v) {
    using E = LayoutElement;
    v("ignoreLayout", &E::IgnoreLayout, &E::SetIgnoreLayout);
    v("minWidth", &E::MinWidth, &E::SetMinWidth);
    v("minHeight", &E::MinHeight, &E::SetMinHeight);
    v("preferredWidth", &E::PreferredWidth, &E::SetPreferredWidth);
    v("preferredHeight", &E::PreferredHeight, &E::SetPreferredHeight);
    v("flexibleWidth", &E::FlexibleWidth, &E::SetFlexibleWidth);
    v("flexibleHeight", &E::FlexibleHeight, &E::SetFlexibleHeight);
  }

  bool IgnoreLayout() const { return ignore_layout_; }
  void SetIgnoreLayout(bool on);
  float MinWidth() const { return min_[0]; }
  void SetMinWidth(float v) { Set(min_[0], v); }
  float MinHeight() const { return min_[1]; }
  void SetMinHeight(float v) { Set(min_[1], v); }
  float PreferredWidth() const { return preferred_[0]; }
  void SetPreferredWidth(float v) { Set(preferred_[0], v); }
  float PreferredHeight() const { return preferred_[1]; }
  void SetPreferredHeight(float v) { Set(preferred_[1], v); }
  float FlexibleWidth() const { return flexible_[0]; }
  void SetFlexibleWidth(float v) { Set(flexible_[0], v); }
  float FlexibleHeight() const { return flexible_[1]; }
  void SetFlexibleHeight(float v) { Set(flexible_[1], v); }

  // By axis (0 horizontal, 1 vertical).
  float Min(int axis) const { return min_[axis]; }
  float Preferred(int axis) const { return preferred_[axis]; }
  float Flexible(int axis) const { return flexible_[axis]; }

 protected:
  void OnEnable() override { MarkLayout(); }
  void OnDisable() override { MarkLayout(); }

 private:
  // Throws std::invalid_argument for NaN.
  void Set(float& field, float v);
  void MarkLayout();

  bool ignore_layout_ = false;
  float min_[2] = {-1, -1};
  float preferred_[2] = {-1, -1};
  float flexible_[2] = {-1, -1};
};

}  // namespace engine::ui
