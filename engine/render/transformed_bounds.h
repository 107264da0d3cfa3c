#pragma once
// A box carried through a transform, still axis-aligned: the box around its
// eight transformed corners.

#include "engine/bounds.h"
#include "engine/math.h"

namespace engine {

inline Bounds TransformedBounds(const Bounds& box, const Matrix4x4& m) {
  const Vector3 lo = box.Min(), hi = box.Max();
  Bounds out{m.MultiplyPoint(lo), {}};
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(
        m.MultiplyPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
  return out;
}

}  // namespace engine
