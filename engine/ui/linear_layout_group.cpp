/*
 * Lays children in a run along main_axis_ and aligns each one separately across it. SizesOf gives
 * one child's sizes and TotalsAlong combines them, as sums along the run and maxima across it.
 * SizeOf reports those totals to whoever asks, and SetChildrenAlong shares out the real room by
 * the same numbers.
 */
#include "engine/ui/linear_layout_group.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

void LinearLayoutGroup::SetSpacing(float spacing) {
  // Negative spacing passes and makes neighbours overlap.
  if (!std::isfinite(spacing)) throw std::invalid_argument("a spacing must be finite");
  spacing_ = spacing;
  MarkForRebuild();
}

void LinearLayoutGroup::Set(bool& flag, bool on) {
  flag = on;
  MarkForRebuild();
}

LinearLayoutGroup::ChildSizes LinearLayoutGroup::SizesOf(const UIRectangle& child,
                                                         Axis axis) const {
  const int i = Index(axis);
  ChildSizes s{};
  if (control_[i]) {
    s.min = LayoutSizeOf(child, axis, LayoutSize::Min);
    // Preferred is raised to the minimum, so growing from one to the other never shrinks a child.
    s.preferred = std::max(s.min, LayoutSizeOf(child, axis, LayoutSize::Preferred));
    s.flexible = LayoutSizeOf(child, axis, LayoutSize::Flexible);
  } else {
    s.min = s.preferred = child.LocalRect().Size()[i];
    s.flexible = 0;
  }
  // Raises 0 to 1 but leaves a larger share such as 3 alone. A child whose size is not controlled
  // gets more room from this, not a larger size.
  if (expand_[i]) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

LinearLayoutGroup::Totals LinearLayoutGroup::TotalsAlong(
    Axis axis, const std::vector<Ref<UIRectangle>>& children) const {
  const float padding = PaddingSum(axis);
  // Padding is counted from the start, so a group without children still asks for its padding.
  Totals t{padding, padding, 0};
  const bool across = axis != main_axis_;
  for (auto& child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    if (across) {
      t.min = std::max(t.min, s.min + padding);
      t.preferred = std::max(t.preferred, s.preferred + padding);
      t.flexible = std::max(t.flexible, s.flexible);
    } else {
      t.min += s.min + spacing_;
      t.preferred += s.preferred + spacing_;
      t.flexible += s.flexible;
    }
  }
  // The loop added one spacing too many. With padding 20, children of 50 and 30 and spacing 10,
  // the total is 20 + 60 + 40 - 10 = 110.
  if (!across && !children.empty()) {
    t.min -= spacing_;
    t.preferred -= spacing_;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

float LinearLayoutGroup::SizeOf(Axis axis, LayoutSize kind) const {
  const Totals t = TotalsAlong(axis, LaidOutChildren());
  return kind == LayoutSize::Min ? t.min : kind == LayoutSize::Preferred ? t.preferred : t.flexible;
}

void LinearLayoutGroup::SetChildrenAlong(Axis axis) {
  const auto children = LaidOutChildren();
  if (children.empty()) return;
  const int i = Index(axis);
  const float size = SizeOfRect(axis);

  if (axis != main_axis_) {
    const float inner = size - PaddingSum(axis);
    for (auto& child : children) {
      const ChildSizes s = SizesOf(*child, axis);
      // With minimum 20 and preferred 60, an inner size of 100 gives 60, or 100 if flexible. An
      // inner size of 10 gives 20; the inner maximum keeps the upper bound from falling below the
      // lower, which std::clamp requires.
      const float given =
          control_[i]
              ? std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred)
              : s.preferred;
      PlaceChild(*child, axis, StartOffset(axis, given), given);
    }
    return;
  }

  const Totals t = TotalsAlong(axis, children);
  float pos = PaddingStart(axis);
  float per_flexible = 0;
  const float surplus = size - t.preferred;
  if (surplus > 0) {
    // Without flexible children the surplus moves the whole run; StartOffset adds the padding
    // itself, so it is taken off here. Otherwise a surplus of 60 over shares 1 and 2 gives 20 and
    // 40.
    if (t.flexible == 0)
      pos = StartOffset(axis, t.preferred - PaddingSum(axis));
    else
      per_flexible = surplus / t.flexible;
  }
  // How far each child grows from its minimum towards its preferred size.
  const float growth =
      t.min == t.preferred ? 1.f : std::clamp((size - t.min) / (t.preferred - t.min), 0.f, 1.f);
  for (auto& child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    // With totals of 100 minimum and 200 preferred in a size of 150, growth is 0.5, so a child of
    // 40 to 100 gets 70. Below the total minimum growth is 0 and the run overflows.
    const float given = s.min + (s.preferred - s.min) * growth + s.flexible * per_flexible;
    if (control_[i]) {
      PlaceChild(*child, axis, pos, given);
    } else {  // the child keeps its size inside the room it was given
      const float own = child->LocalRect().Size()[i];
      // In a room of 100, a centred child of 40 is shifted by 30. The next position still advances
      // by the room, not by the child's size.
      PlaceChild(*child, axis, pos + (given - own) * AlignmentOn(axis), own);
    }
    pos += given + spacing_;
  }
}

}  // namespace engine::ui
