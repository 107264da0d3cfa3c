#pragma once
// Colliders: shapes on scene objects that physics queries can hit. A shape is
// given in its object's local space (centre offset, size or radius) and
// placed in the world through WorldPositionOf.

#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/ray.h"
#include "engine/settings_fields.h"

namespace engine {

// Where a ray enters a shape.
struct RayEntry {
  float distance;  // along the unit direction
  Vector3 normal;  // outward normal of the face entered
};

class Collider : public Component {
 public:
  template <class V>
  static void Settings(V& v) {
    v("isTrigger", &Collider::isTrigger);
    v("enabled", &Collider::enabled);
  }

  bool isTrigger = false;  // queries meet it only when their trigger rule says so
  bool enabled = true;     // a disabled collider is never hit

  // Where a ray with a unit direction enters the shape; nothing when it
  // misses, or when it starts inside the shape (a ray never hits a shape
  // from within).
  virtual std::optional<RayEntry> Entry(const Ray& unit_ray) const = 0;
};

class BoxCollider : public Collider {
  M3_SCENE_SETTINGS(BoxCollider)

 public:
  template <class V>
  static void Settings(V& v) {
    Collider::Settings(v);
    v("center", &BoxCollider::center);
    v("size", &BoxCollider::size);
  }

  Vector3 center;               // local offset of the box's centre
  Vector3 size{1.f, 1.f, 1.f};  // edge lengths; the sign of each is ignored

  std::optional<RayEntry> Entry(const Ray& unit_ray) const override;
};

class SphereCollider : public Collider {
  M3_SCENE_SETTINGS(SphereCollider)

 public:
  template <class V>
  static void Settings(V& v) {
    Collider::Settings(v);
    v("center", &SphereCollider::center);
    v("radius", &SphereCollider::radius);
  }

  Vector3 center;       // local offset of the sphere's centre
  float radius = 0.5f;  // the sign is ignored

  std::optional<RayEntry> Entry(const Ray& unit_ray) const override;
};

}  // namespace engine
