#pragma once
// An axis-aligned box in 3D space, kept as its centre and its extents (half
// its size along each axis). Faces count as inside.

#include "engine/math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  friend bool operator==(const Bounds&, const Bounds&) = default;

  static Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }
  Vector3 Size() const { return extents * 2; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  bool Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Boxes that touch intersect.
  bool Intersects(const Bounds& o) const {
    const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
  }
  // Grows to take in the point or the box.
  void Encapsulate(Vector3 p) { SetMinMax(ComponentMin(Min(), p), ComponentMax(Max(), p)); }
  void Encapsulate(const Bounds& o) {
    SetMinMax(ComponentMin(Min(), o.Min()), ComponentMax(Max(), o.Max()));
  }
  // The size grows by `amount` along every axis (half of it on each side).
  void Expand(float amount) { extents = extents + Vector3{amount, amount, amount} * 0.5f; }
  void Expand(Vector3 amount) { extents = extents + amount * 0.5f; }
  // The point of the box nearest to p (p itself when inside).
  Vector3 ClosestPoint(Vector3 p) const { return ComponentMax(Min(), ComponentMin(Max(), p)); }
};

}  // namespace engine
