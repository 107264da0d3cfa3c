/*
 * Computes a rectangle from its anchors, pivot and offsets relative to the parent's rectangle, and
 * supplies the resulting position and scale to the transform. Effective picks the stored layout
 * or, on a root canvas, a screen-sized one; Size combines it with ParentRect, which recurses up
 * the hierarchy until a level has no parent rectangle. Setters write only layout_, and sizes and
 * positions are not stored, so no update step is needed after them.
 */
#include "engine/ui/ui_rectangle.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

// Setters call this before they write, so a rejected value leaves the layout as it was.
Vector2 Finite(Vector2 v, const char* what) {
  if (!IsFinite(v))
    throw std::invalid_argument(std::string("a UI rectangle's ") + what + " must be finite");
  return v;
}

}  // namespace

Ref<UIRectangle> UIRectangle::Of(SceneObject& object) {
  if (auto existing = object.GetComponent<UIRectangle>()) return existing;
  return object.AddComponent<UIRectangle>();
}

void UIRectangle::OnCreate() {
  for (auto& other : Owner().GetComponents<UIRectangle>())
    if (other.get() != this) {
      // attached_ is still false, so this duplicate's OnDestroy does not detach the first
      // rectangle from the transform.
      Owner().OwningEngine().Destroy(*this);
      throw std::logic_error("\"" + Owner().Name() + "\" already has a UI rectangle");
    }
  attached_ = true;
  GetTransform().AttachLayout(this);
  NoteHierarchyChanged();  // the children's parent rectangle
}

void UIRectangle::OnDestroy() {
  if (attached_) GetTransform().DetachLayout(this);
  attached_ = false;
  NoteHierarchyChanged();
}

UIRectangle::Layout UIRectangle::Effective() const {
  if (!canvas_ || !canvas_->IsRootCanvas()) return layout_;
  // A root canvas covers the screen: its rectangle is the screen divided by
  // the scale, centred on the screen, so world units are screen pixels.
  Vector2 screen = canvas_->ScreenSize();
  Layout driven;
  // Equal anchors cancel the parent's size. On an 800 x 600 screen at scale 2 the rectangle is 400
  // x 300 with its pivot at (400, 300).
  driven.anchor_min = driven.anchor_max = {0, 0};
  driven.pivot = {0.5f, 0.5f};
  driven.anchored_position = screen / 2;
  driven.size_delta = canvas_->CanvasSize();
  return driven;
}

UIRectangle* UIRectangle::ParentRectangle() const {
  // Asked at every level of every layout computation, so kept.
  return parent_rectangle_.Get([&]() -> Ref<UIRectangle> {
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<UIRectangle>() : nullptr;
  });
}

Rect UIRectangle::ParentRect() const {
  UIRectangle* parent = ParentRectangle();
  return parent ? parent->LocalRect() : Rect{};
}

Vector2 UIRectangle::Size() const {
  Layout l = Effective();
  // A parent 200 wide with anchors at 0.25 and 0.75 and a size_delta of 10 gives 200 * 0.5 + 10 =
  // 110.
  return Scale(ParentRect().Size(), l.anchor_max - l.anchor_min) + l.size_delta;
}

Rect UIRectangle::LocalRect() const {
  Vector2 size = Size();
  Vector2 pivot = Pivot();
  // With size 100 and pivot 0.25 the rectangle runs from -25 to 75.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> UIRectangle::LocalCorners() const {
  Rect r = LocalRect();
  return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0},
          Vector3{r.XMax(), r.YMax(), 0}, Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> UIRectangle::WorldCorners() const {
  auto corners = LocalCorners();
  Matrix4x4 m = GetTransform().LocalToWorldMatrix();
  for (auto& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

// ---------------------------------------------------------------- setters

void UIRectangle::SetAnchorMin(Vector2 v) {
  layout_.anchor_min = Finite(v, "anchor");
}

void UIRectangle::SetAnchorMax(Vector2 v) {
  layout_.anchor_max = Finite(v, "anchor");
}

void UIRectangle::SetPivot(Vector2 v) {
  layout_.pivot = Finite(v, "pivot");
}

void UIRectangle::SetAnchoredPosition(Vector2 v) {
  layout_.anchored_position = Finite(v, "position");
}

void UIRectangle::SetSizeDelta(Vector2 v) {
  layout_.size_delta = Finite(v, "size");
}

Vector2 UIRectangle::OffsetMin() const {
  Layout l = Effective();
  return l.anchored_position - Scale(l.size_delta, l.pivot);
}

Vector2 UIRectangle::OffsetMax() const {
  Layout l = Effective();
  return l.anchored_position + Scale(l.size_delta, Vector2{1, 1} - l.pivot);
}

void UIRectangle::SetOffsetMin(Vector2 v) {
  Vector2 shift = Finite(v, "offset") - OffsetMin();
  // The opposite corner stays put. With size 100, pivot 0.5 and position 0, moving the minimum
  // from -50 to -30 shifts by 20: size 80, position 10, so the maximum is still 10 + 40 = 50.
  layout_.size_delta -= shift;
  layout_.anchored_position += Scale(shift, Vector2{1, 1} - layout_.pivot);
}

void UIRectangle::SetOffsetMax(Vector2 v) {
  Vector2 shift = Finite(v, "offset") - OffsetMax();
  layout_.size_delta += shift;
  // The weight is the complement of the one in SetOffsetMin, which here keeps the minimum corner
  // fixed.
  layout_.anchored_position += Scale(shift, layout_.pivot);
}

void UIRectangle::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) throw std::invalid_argument("a UI rectangle's size must be finite");
  int i = static_cast<int>(axis);
  // For a size of 150 over anchors spanning half of a 200-wide parent, size_delta becomes 150 -
  // 100 = 50.
  layout_.size_delta[i] =
      size - ParentRect().Size()[i] * (layout_.anchor_max[i] - layout_.anchor_min[i]);
}

// ---------------------------------------------------------------- layout

Vector2 UIRectangle::LaidOutPosition() const {
  Layout l = Effective();
  Rect parent = ParentRect();
  Vector2 anchor = l.anchor_min + Scale(l.anchor_max - l.anchor_min, l.pivot);
  return parent.Min() + Scale(parent.Size(), anchor) + l.anchored_position;
}

void UIRectangle::PlaceAt(Vector2 local_position) {
  // The laid-out position moves one to one with anchored_position, so adding the gap lands on the
  // target.
  layout_.anchored_position += local_position - LaidOutPosition();
}

std::optional<Vector3> UIRectangle::LaidOutScale() const {
  if (!canvas_ || !canvas_->IsRootCanvas()) return std::nullopt;
  float s = canvas_->ScaleFactor();
  return Vector3{s, s, 1};
}

// ---------------------------------------------------------------- screen points

bool UIRectangle::ScreenPointToLocalPoint(Vector2 screen_point, Vector2& local_point) const {
  // A ray along +z through the screen point, intersected with the local z = 0 plane.
  Matrix4x4 to_local = GetTransform().WorldToLocalMatrix();
  Vector3 origin = to_local.MultiplyPoint(ToVector3(screen_point));
  Vector3 direction = to_local.MultiplyVector({0, 0, 1});
  if (std::abs(direction.z) < 1e-6f) return false;
  // t may be negative, so a plane on either side of the starting point is hit.
  float t = -origin.z / direction.z;
  local_point = ToVector2(origin + direction * t);
  return true;
}

bool UIRectangle::ContainsScreenPoint(Vector2 screen_point) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screen_point, local) && LocalRect().Contains(local);
}

}  // namespace engine::ui
