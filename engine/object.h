#pragma once
// Engine objects: identity, a name and a destroyed state. A reference to a
// destroyed object stays valid memory and reports itself destroyed.
//
// Destroying an asset (any engine object but a scene object or a component:
// a texture, a sprite, a material, a bundle's asset, ...) releases it: it lets
// go of its contents and keeps only its identity and name. Scene objects and
// components are destroyed through their moments and never released.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

template <class T>
using Ref = std::shared_ptr<T>;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t InstanceId() const { return id_; }
  bool IsDestroyed() const { return destroyed_; }
  // Destroyed as an asset: its contents are gone.
  bool IsReleased() const { return released_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 protected:
  void MarkDestroyed() { destroyed_ = true; }
  // Marks the object destroyed and released, then runs ReleaseContents; a
  // second call does nothing.
  void DestroyAsAsset();
  // Lets go of what the object holds; what stays must be safe to read (empty
  // data, null references), since other objects may still refer to it.
  virtual void ReleaseContents() {}

 private:
  friend class Engine;
  uint64_t id_;
  bool destroyed_ = false;
  bool released_ = false;
  bool destroying_ = false;  // the destroy moments are running
  std::string name_;
};

// True when the reference is empty or its object was destroyed.
inline bool IsNullOrDestroyed(const Object* object) {
  return object == nullptr || object->IsDestroyed();
}

}  // namespace engine
