/*
 * Keeps the active flag and the parent links of scene objects and tells the engine when a change
 * of either switches an object on or off. Whether an object is active, in the scene or kept is
 * worked out by walking up its parents, so moving a subtree needs no update of its descendants.
 * Children are held strongly and parents weakly, which avoids an ownership cycle.
 */
#include "engine/scene_object.h"

#include "engine/engine.h"
#include "engine/hierarchy_version.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name, bool in_scene)
    : engine_(&engine), in_scene_root_(in_scene) {
  SetName(std::move(name));
}

bool SceneObject::ActiveInHierarchy() const {
  if (IsDestroyed() || !active_self_) return false;
  auto parent = parent_.lock();
  return parent ? parent->ActiveInHierarchy() : true;
}

bool SceneObject::KeptAcrossScenes() const {
  const SceneObject* root = this;
  while (root->Parent()) root = root->Parent();
  return root->kept_;
}

bool SceneObject::InScene() const {
  if (IsDestroyed()) return false;
  auto parent = parent_.lock();
  return parent ? parent->InScene() : in_scene_root_;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active || IsDestroyed()) return;
  if (active) {
    // The flag changes before the engine is called, so callbacks that ask ActiveSelf get the new
    // state.
    active_self_ = true;
    engine_->RunEnableFor(*this);
  } else {
    active_self_ = false;
    engine_->RunDisableFor(*this);
  }
}

void SceneObject::SetParent(const Ref<SceneObject>& parent) {
  if (IsDestroyed() || parent.get() == this) return;
  for (auto p = parent; p; p = p->ParentRef())
    if (p.get() == this) return;  // would make a cycle
  // Holds the object alive between leaving its old list and joining the new one.
  auto self = std::static_pointer_cast<SceneObject>(shared_from_this());
  // Read before detaching, as the answer depends on the old parents. Comparing it with the state
  // after the move runs enable or disable only on a real change.
  bool was_active = ActiveInHierarchy() && InScene();
  Vector3 local_position = transform_.LocalPosition();
  engine_->DetachFromParent(*this);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(self);
  } else {
    parent_.reset();
    // Moving to the root brings in even an object that was made detached.
    in_scene_root_ = true;
    engine_->roots_.push_back(self);
  }
  NoteHierarchyChanged();
  // A laid-out object's position depends on its parent; it keeps its local place.
  transform_.SetLocalPosition(local_position);
  bool now_active = ActiveInHierarchy() && InScene();
  if (was_active && !now_active) engine_->RunDisableFor(*this);
  if (!was_active && now_active) engine_->RunEnableFor(*this);
}

std::vector<Ref<SceneObject>>& SceneObject::Siblings() const {
  if (auto parent = parent_.lock()) return parent->children_;
  return in_scene_root_ ? engine_->roots_ : engine_->detached_;
}

Ref<SceneObject> SceneObject::FindChild(const std::string& name) const {
  for (auto& child : children_)
    if (!child->IsDestroyed() && child->Name() == name) return child;
  return nullptr;
}

void SceneObject::Attach(const Ref<Component>& component) {
  // Owner and list entry are set first, so OnCreate can already reach its object and sibling
  // components.
  component->owner_ = std::static_pointer_cast<SceneObject>(shared_from_this());
  components_.push_back(component);
  engine_->Register(component);
  Engine::GuardMoment(*component, "OnCreate", [&] { component->OnCreate(); });
  if (auto b = std::dynamic_pointer_cast<Behaviour>(component); b && b->IsActiveAndEnabled())
    engine_->EnableBehaviour(*b);
}

}  // namespace engine
