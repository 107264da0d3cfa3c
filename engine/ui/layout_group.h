#pragma once
// The base of the layout groups: a component that places the UI rectangles of
// its object's children inside its own rectangle, less the padding, and answers
// its own sizes from theirs (LayoutSizeOf). The children it lays out are the
// active ones with a UI rectangle that do not ignore layout, in sibling order.
//
// A layout pass (LayoutRebuilder) sets every group's children along the
// horizontal axis first, parents before children, and then along the vertical
// axis, so a group's vertical answer may depend on its width.
//
// Positions along an axis are measured from the left edge (horizontal) or the
// top edge (vertical) of the group's rectangle; a placed child is anchored to
// that edge. A group marks itself for rebuild when it is enabled or disabled,
// when a setting changes, and, in its late frame moment, when the hierarchy
// or the set of children it lays out has changed since its last pass; that
// moment then runs the marked passes.

#include <cstdint>
#include <vector>

#include "engine/rect_offset.h"
#include "engine/settings_fields.h"
#include "engine/ui/layout_sizes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

// A group's padding as settings: its four edges by name.
struct LayoutPadding : RectOffset {
  template <class V>
  static void Settings(V& v) {
    v("left", &RectOffset::left);
    v("right", &RectOffset::right);
    v("top", &RectOffset::top);
    v("bottom", &RectOffset::bottom);
  }
};

class LayoutGroup : public UIBehaviour {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(RectOffset padding);
  // Where the children sit when they take less room than there is.
  TextAlignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(TextAlignment alignment);

  UIRectangle& Rectangle() const { return *rectangle_; }
  std::vector<Ref<UIRectangle>> LaidOutChildren() const;

  // The group's own size on the axis, from its children.
  virtual float SizeOf(Axis axis, LayoutSize kind) const = 0;
  // Places the children along the axis.
  virtual void SetChildrenAlong(Axis axis) = 0;

  // Notes the hierarchy version and the children of the pass that laid it out.
  void NoteLaidOut();

 protected:
  // The child's edge on the axis at pos from the group's start edge, and its
  // size on the axis.
  static void PlaceChild(UIRectangle& child, Axis axis, float pos, float size);
  // Where a run of children that needs `required` (padding excluded) starts,
  // by the child alignment.
  float StartOffset(Axis axis, float required) const;
  // 0 at the start edge (left, top), 1 at the end edge.
  float AlignmentOn(Axis axis) const;
  float PaddingStart(Axis axis) const {
    return static_cast<float>(axis == Axis::Horizontal ? padding_.left : padding_.top);
  }
  float PaddingSum(Axis axis) const {
    return static_cast<float>(axis == Axis::Horizontal ? padding_.Horizontal()
                                                       : padding_.Vertical());
  }
  float SizeOfRect(Axis axis) const { return rectangle_->LocalRect().Size()[Index(axis)]; }
  static int Index(Axis axis) { return static_cast<int>(axis); }
  void MarkForRebuild();
  // Which children it lays out, as one number; allocates nothing, as it is
  // taken every frame.
  uint64_t ChildrenSignature() const;
  LayoutPadding PaddingSettings() const { return {padding_}; }
  void SetPaddingSettings(LayoutPadding padding) { SetPadding(padding); }

  // Padding and child alignment, listed first by derived groups.
  template <class V>
  static void Settings(V& v) {
    v("padding", &LayoutGroup::PaddingSettings, &LayoutGroup::SetPaddingSettings);
    v("childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

 private:
  RectOffset padding_;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  Ref<UIRectangle> rectangle_;
  uint64_t laid_out_version_ = 0;
  uint64_t laid_out_children_ = 0;
};

}  // namespace engine::ui
