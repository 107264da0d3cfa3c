#pragma once
// The placement of a scene object: position, rotation and scale under its
// parent, and its place among its siblings, which is also the order in which
// siblings are drawn and receive events. World values are computed on demand
// from the parents, so a change to a parent shows in every descendant at once.

#include <cstddef>
#include <optional>

#include "engine/math.h"

namespace engine {

class SceneObject;

// A component that lays its object out inside the parent (the UI rectangle):
// the local x and y then follow from the layout instead of being stored, and a
// layout may also fix the scale (a root canvas does).
class TransformLayout {
 public:
  virtual Vector2 LaidOutPosition() const = 0;
  // The layout takes a local x and y set through the transform.
  virtual void PlaceAt(Vector2 local_position) = 0;
  virtual std::optional<Vector3> LaidOutScale() const = 0;

 protected:
  ~TransformLayout() = default;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return *owner_; }
  Transform* Parent() const;
  size_t ChildCount() const;
  Transform& Child(size_t index) const;  // throws std::out_of_range
  // Moves the object under parent (null: to the scene root). With
  // keep_world_placement the world position, rotation and scale stay (the
  // scale as far as a scale without skew can express it); otherwise the local ones do.
  void SetParent(Transform* parent, bool keep_world_placement);

  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(Quaternion q) { local_rotation_ = q.Normalized(); }
  Vector3 LocalEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { local_rotation_ = Quaternion::Euler(degrees); }
  Vector3 LocalScale() const;
  void SetLocalScale(Vector3 s);

  Matrix4x4 LocalMatrix() const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  Vector3 Position() const { return LocalToWorldMatrix().MultiplyPoint({}); }
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  // Turns the object so its forward (+z) points at the world point `target`
  // and its up is as near to `world_up` as it can be.
  void LookAt(Vector3 target, Vector3 world_up = {0, 1, 0}) {
    SetRotation(Quaternion::LookRotation(target - Position(), world_up));
  }
  // The world scale of each local axis (lengths, so a mirror's sign is lost).
  Vector3 WorldScale() const;

  Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const {
    return WorldToLocalMatrix().MultiplyPoint(world);
  }
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

  // Place among the siblings (the parent's children, or the scene's roots),
  // from 0; later siblings are drawn over earlier ones.
  int SiblingIndex() const;
  // Clamped to the siblings' range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // For the layout component: takes over the local x and y, keeping where the
  // object is; on detaching the last laid-out position is kept.
  void AttachLayout(TransformLayout* layout);
  void DetachLayout(const TransformLayout* layout);
  // Whether a layout component places x and y.
  bool HasLayout() const { return layout_ != nullptr; }

 private:
  SceneObject* owner_;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_{1, 1, 1};
  TransformLayout* layout_ = nullptr;
};

}  // namespace engine
