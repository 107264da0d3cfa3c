#pragma once
// An axis-aligned box in 3D space, kept as its centre and its extents (half
// its size along each axis). Faces count as inside.

#include <algorithm>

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
  // Grows to take in the point.
  void Encapsulate(Vector3 p) {
    const Vector3 lo = Min(), hi = Max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
};

}  // namespace engine
