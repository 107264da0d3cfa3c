#pragma once
// Layout groups that put their children in one row (horizontal) or one column
// (vertical), spacing apart.
//
// Along the group's axis each child gets its minimum size, grown towards its
// preferred size as far as the space allows (all children by the same
// fraction); space left over beyond every preferred size goes to the children
// by their flexible sizes, or, when none is flexible, the row is placed by the
// child alignment. Across the axis each child gets the inner size, kept
// between its minimum and (unless it is flexible) its preferred size, and is
// placed by the alignment.
//
// childControlWidth/Height: the group sets the children's sizes on that axis;
// off, it only places them, and a child's current size is its minimum and
// preferred size. childForceExpandWidth/Height: every child counts as flexible
// (at least 1) on that axis.

#include "engine/ui/layout_group.h"

namespace engine::ui {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool ChildControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool on) { Set(control_[0], on); }
  bool ChildControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool on) { Set(control_[1], on); }
  bool ChildForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool on) { Set(expand_[0], on); }
  bool ChildForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool on) { Set(expand_[1], on); }

  float SizeOf(Axis axis, LayoutSize kind) const override;
  void SetChildrenAlong(Axis axis) override;

 protected:
  explicit LinearLayoutGroup(Axis main_axis) : main_axis_(main_axis) {}

  // The settings of both linear groups (the axis is the kind's).
  template <class V>
  static void Settings(V& v) {
    using G = LinearLayoutGroup;
    LayoutGroup::Settings(v);
    v("spacing", &G::Spacing, &G::SetSpacing);
    v("childControlWidth", &G::ChildControlWidth, &G::SetChildControlWidth);
    v("childControlHeight", &G::ChildControlHeight, &G::SetChildControlHeight);
    v("childForceExpandWidth", &G::ChildForceExpandWidth, &G::SetChildForceExpandWidth);
    v("childForceExpandHeight", &G::ChildForceExpandHeight, &G::SetChildForceExpandHeight);
  }

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  struct Totals {
    float min, preferred, flexible;
  };
  ChildSizes SizesOf(const UIRectangle& child, Axis axis) const;
  Totals TotalsAlong(Axis axis, const std::vector<Ref<UIRectangle>>& children) const;
  void Set(bool& flag, bool on);

  Axis main_axis_;
  float spacing_ = 0;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  M3_SCENE_SETTINGS(HorizontalLayoutGroup)

 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
  template <class V>
  static void Settings(V& v) {
    LinearLayoutGroup::Settings(v);
  }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  M3_SCENE_SETTINGS(VerticalLayoutGroup)

 public:
  VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
  template <class V>
  static void Settings(V& v) {
    LinearLayoutGroup::Settings(v);
  }
};

}  // namespace engine::ui
