/*
 * Picks the children to lay out, turns distances from a start edge into anchored positions, and
 * decides when a new pass is due. Setters, enabling and disabling mark the rectangle directly.
 * Other changes are found in OnLateFrame, by comparing the hierarchy version and the children's
 * hash with what NoteLaidOut stored after the last pass.
 */
#include "engine/ui/layout_group.h"

#include <cstdint>

#include "engine/hierarchy_version.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

void LayoutGroup::SetPadding(RectOffset padding) {
  padding_ = padding;
  MarkForRebuild();
}

void LayoutGroup::SetChildAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  MarkForRebuild();
}

std::vector<Ref<UIRectangle>> LayoutGroup::LaidOutChildren() const {
  std::vector<Ref<UIRectangle>> out;
  for (auto& child : Owner().Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed() || IgnoresLayout(*child)) continue;
    if (auto rect = child->GetComponent<UIRectangle>()) out.push_back(rect);
  }
  return out;
}

void LayoutGroup::NoteLaidOut() {
  laid_out_version_ = HierarchyVersion();
  laid_out_children_ = ChildrenSignature();
}

// The multiplication after each xor makes order count, so swapped siblings give a different
// number. The skip test must match the one in LaidOutChildren, or changes there would go
// unnoticed.
uint64_t LayoutGroup::ChildrenSignature() const {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the counted children
  for (auto& child : Owner().Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed() || IgnoresLayout(*child)) continue;
    hash = (hash ^ reinterpret_cast<uintptr_t>(child.get())) * 1099511628211ull;
  }
  return hash;
}

void LayoutGroup::PlaceChild(UIRectangle& child, Axis axis, float pos, float size) {
  const int i = Index(axis);
  const bool horizontal = axis == Axis::Horizontal;
  Vector2 anchor_min = child.AnchorMin(), anchor_max = child.AnchorMax();
  // Both anchors meet at one edge, so the size delta set below is the full size on this axis. The
  // other axis keeps its values.
  anchor_min[i] = anchor_max[i] = horizontal ? 0.f : 1.f;
  child.SetAnchorMin(anchor_min);
  child.SetAnchorMax(anchor_max);
  Vector2 size_delta = child.SizeDelta();
  size_delta[i] = size;
  child.SetSizeDelta(size_delta);
  const float pivot = child.Pivot()[i];
  Vector2 position = child.AnchoredPosition();
  // With pos 10, size 100 and pivot 0.5 this gives 60 horizontally and -60 vertically, since y
  // grows upwards.
  position[i] = horizontal ? pos + size * pivot : -pos - size * (1 - pivot);
  child.SetAnchoredPosition(position);
}

float LayoutGroup::AlignmentOn(Axis axis) const {
  const int a = static_cast<int>(alignment_);  // rows of three: upper, middle, lower
  return (axis == Axis::Horizontal ? a % 3 : a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(Axis axis, float required) const {
  // With a size of 200, padding 10 on both sides and 100 required, the surplus is 80, and centring
  // starts at 10 + 40 = 50.
  const float surplus = SizeOfRect(axis) - (required + PaddingSum(axis));
  return PaddingStart(axis) + surplus * AlignmentOn(axis);
}

void LayoutGroup::MarkForRebuild() {
  // Before OnCreate there is no rectangle, so a setter then only stores its value.
  if (!IsDestroyed() && rectangle_) LayoutRebuilder::MarkLayoutForRebuild(*rectangle_);
}

void LayoutGroup::OnCreate() {
  rectangle_ = UIRectangle::Of(Owner());
}

void LayoutGroup::OnEnable() {
  MarkForRebuild();
}

void LayoutGroup::OnDisable() {
  // The parent's group counts this one's children no more.
  MarkForRebuild();
}

void LayoutGroup::OnLateFrame() {
  if (laid_out_version_ != HierarchyVersion() || laid_out_children_ != ChildrenSignature())
    MarkForRebuild();
  LayoutRebuilder::RebuildMarked();
}

}  // namespace engine::ui
