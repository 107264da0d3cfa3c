#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy with its
// transform, and the components added to it at run time.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class Engine;

class SceneObject : public Object {
 public:
  // Use Engine::CreateObject / CreateDetachedObject.
  SceneObject(Engine& engine, std::string name, bool in_scene);

  Engine& OwningEngine() const { return *engine_; }

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const;
  // Activating runs OnEnable of enabled behaviours (and OnBeforeFirstFrame waits
  // for the next frame); deactivating runs their OnDisable and ends their routines.
  void SetActive(bool active);

  // Whether the object's root survives scene loads (Engine::KeepAcrossScenes).
  bool KeptAcrossScenes() const;

  // False for objects made with CreateDetachedObject and their descendants.
  bool InScene() const;

  // Position, rotation, scale and sibling order (see transform.h).
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // The hierarchy: parent and children, children in sibling order.
  SceneObject* Parent() const { return parent_.lock().get(); }
  Ref<SceneObject> ParentRef() const { return parent_.lock(); }
  // Moves the object under a new parent (null: to the scene root), as its last
  // child, keeping its local placement.
  void SetParent(const Ref<SceneObject>& parent);
  const std::vector<Ref<SceneObject>>& Children() const { return children_; }
  // Direct child by name; null when none.
  Ref<SceneObject> FindChild(const std::string& name) const;
  Vector3 LocalPosition() const { return transform_.LocalPosition(); }
  void SetLocalPosition(Vector3 p) { transform_.SetLocalPosition(p); }

  // Adds a component; its OnCreate runs at once, then OnEnable when the object
  // is active in a scene. An error in either moment is logged and contained;
  // the component stays attached.
  template <class T, class... Args>
  Ref<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }

  // First live component of the kind; null when none.
  template <class T>
  Ref<T> GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
    return out;
  }

  const std::vector<Ref<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  void Attach(const Ref<Component>& component);
  // The list this object sits in: its parent's children or the engine's roots.
  std::vector<Ref<SceneObject>>& Siblings() const;

  Engine* engine_;
  bool active_self_ = true;
  bool in_scene_root_;  // meaningful for roots only
  bool kept_ = false;   // survives scene loads
  std::weak_ptr<SceneObject> parent_;
  std::vector<Ref<SceneObject>> children_;
  std::vector<Ref<Component>> components_;
  Transform transform_{*this};
};

}  // namespace engine
