#pragma once
// Clips triangles against a convex polygon (Sutherland-Hodgman), carrying
// texture coordinates along. Keeps its buffers between calls, so clipping
// every frame does not allocate once they have grown.

#include <span>
#include <vector>

#include "engine/math.h"

namespace skeleton {

struct ClipVertex {
  engine::Vector2 position;
  engine::Vector2 uv;
};

class ConvexClipper {
 public:
  // The clipping polygon, either winding; convex (the loader checks).
  void SetPolygon(std::span<const engine::Vector2> polygon);
  // The part of the triangle inside the polygon, as a convex polygon in the
  // triangle's winding: empty when nothing is inside. Valid until the next call.
  std::span<const ClipVertex> Clip(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);

 private:
  std::vector<engine::Vector2> polygon_;  // counter-clockwise
  std::vector<ClipVertex> in_, out_;
};

}  // namespace skeleton
