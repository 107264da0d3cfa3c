#pragma once
// An axis-aligned box in world or local space: a centre and half sizes.

#include <algorithm>

#include "engine/math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis, 0 or more
  friend bool operator==(const Bounds&, const Bounds&) = default;

  static Bounds FromMinMax(Vector3 min, Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vector3 Size() const { return extents * 2.f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  // Grows the box so that it holds the point.
  void Encapsulate(Vector3 p) {
    const Vector3 lo = Min(), hi = Max();
    *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  // Faces count as inside.
  bool Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // The box around this box's eight corners after the transform.
  Bounds Transformed(const Matrix4x4& m) const {
    Bounds out{m.MultiplyPoint(Min()), {}};
    for (int i = 1; i < 8; ++i) {
      const Vector3 lo = Min(), hi = Max();
      out.Encapsulate(
          m.MultiplyPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    }
    return out;
  }
};

}  // namespace engine
