/*
 * Composes an object's placement from stored local values and its owner's parent chain. World
 * getters walk up that chain on each call, and world setters convert into the parent's space
 * before storing, so this class keeps no world value that could go stale. While a layout is
 * attached, x, y and possibly the scale are read from it, and the stored fields serve as fallback.
 * Sibling order lives in the owner's list, and reordering it is reported as a hierarchy change.
 */
#include "engine/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/hierarchy_version.h"
#include "engine/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* parent = owner_->Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const {
  return owner_->Children().size();
}

Transform& Transform::Child(size_t index) const {
  const auto& children = owner_->Children();
  if (index >= children.size()) throw std::out_of_range("no child at that index");
  return children[index]->GetTransform();
}

void Transform::SetParent(Transform* parent, bool keep_world_placement) {
  // World values must be read before the move, since they are computed through whichever parent is
  // current.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = WorldScale();
  Ref<SceneObject> parent_object;
  if (parent)
    parent_object = std::static_pointer_cast<SceneObject>(parent->Owner().shared_from_this());
  owner_->SetParent(parent_object);
  if (!keep_world_placement || Parent() != parent) return;  // refused: nothing moved
  if (!parent) {
    SetLocalPosition(position);
    local_rotation_ = rotation;
    local_scale_ = scale;
    return;
  }
  SetLocalPosition(parent->InverseTransformPoint(position));
  // Taking the parent's turn off the left leaves the local part: a world turn of 120 degrees about
  // z under a parent turned 90 stores 30.
  local_rotation_ = (parent->Rotation().Inverse() * rotation).Normalized();
  Vector3 parent_scale = parent->WorldScale();
  // World scale 6 under a parent scale of 2 stores 3. A parent flattened to 0 on an axis can't be
  // divided out, so that axis stores 0.
  for (int axis = 0; axis < 3; ++axis)
    local_scale_[axis] = parent_scale[axis] == 0 ? 0 : scale[axis] / parent_scale[axis];
}

Vector3 Transform::LocalPosition() const {
  if (!layout_) return local_position_;
  return ToVector3(layout_->LaidOutPosition(), local_position_.z);
}

void Transform::SetLocalPosition(Vector3 p) {
  // Checked before anything is written, so a refused position leaves the old one.
  if (!IsFinite(p)) throw std::invalid_argument("a position must be finite");
  // z is kept here even under a layout, because LocalPosition takes only x and y from it.
  local_position_ = p;
  if (layout_) layout_->PlaceAt(ToVector2(p));
}

Vector3 Transform::LocalScale() const {
  if (layout_)
    if (auto scale = layout_->LaidOutScale()) return *scale;
  return local_scale_;
}

void Transform::SetLocalScale(Vector3 s) {
  if (!IsFinite(s)) throw std::invalid_argument("a scale must be finite");
  local_scale_ = s;
}

Matrix4x4 Transform::LocalMatrix() const {
  return Matrix4x4::TRS(LocalPosition(), local_rotation_, LocalScale());
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Transform* parent = Parent();
  // The parent's matrix stands on the left, so a point passes through the local placement first
  // and the topmost ancestor last.
  return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

void Transform::SetPosition(Vector3 world) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
  Transform* parent = Parent();
  return parent ? parent->Rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(Quaternion world) {
  Transform* parent = Parent();
  world = world.Normalized();
  local_rotation_ = parent ? (parent->Rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::WorldScale() const {
  Matrix4x4 m = LocalToWorldMatrix();
  Vector3 out;
  // A column is where a unit step along that local axis lands, so its length is the scale: (0, 2,
  // 0) gives 2.
  for (int col = 0; col < 3; ++col) out[col] = Length({m.m[0][col], m.m[1][col], m.m[2][col]});
  return out;
}

// ---------------------------------------------------------------- siblings

int Transform::SiblingIndex() const {
  const auto& siblings = owner_->Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == owner_) return static_cast<int>(i);
  return 0;  // destroyed: in no list
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = owner_->Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const Ref<SceneObject>& s) { return s.get() == owner_; });
  if (it == siblings.end()) return;
  auto from = it - siblings.begin();
  auto to = std::clamp<std::ptrdiff_t>(index, 0, std::ssize(siblings) - 1);
  if (from == to) return;
  // Rotating only the span between both places keeps the others in order: in a b c d, moving 1 to
  // 3 gives a c d b, and moving 3 to 1 gives a d b c.
  if (from < to)
    std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
  else
    std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
  // Draw lists cached against the hierarchy version depend on sibling order.
  NoteHierarchyChanged();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(owner_->Siblings().size()) - 1);
}

// ---------------------------------------------------------------- layout

void Transform::AttachLayout(TransformLayout* layout) {
  // Read before the switch, while the old source of the position still answers.
  Vector3 here = LocalPosition();
  layout_ = layout;
  if (layout_) layout_->PlaceAt(ToVector2(here));
}

void Transform::DetachLayout(const TransformLayout* layout) {
  // A layout that has already been replaced must not detach its successor.
  if (layout_ != layout || !layout_) return;
  // Both getters still go through the layout here, so the pointer is cleared last.
  local_position_ = LocalPosition();
  local_scale_ = LocalScale();
  layout_ = nullptr;
}

}  // namespace engine
