/*
 * Cuts a triangle down to the part inside a stored convex polygon, one polygon edge at a time,
 * with each edge's result becoming the next edge's input. SetPolygon fixes the winding, because
 * Clip keeps what lies left of each edge. With no polygon edges, Clip returns the triangle whole.
 */
#include "skeleton/convex_clipper.h"

namespace skeleton {

namespace {

// Positive when p lies left of the edge from a to b.
float Side(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

ClipVertex Between(const ClipVertex& p, const ClipVertex& q, float t) {
  return {engine::Lerp(p.position, q.position, t), engine::Lerp(p.uv, q.uv, t)};
}

}  // namespace

void ConvexClipper::SetPolygon(std::span<const engine::Vector2> polygon) {
  polygon_.assign(polygon.begin(), polygon.end());
  float area = 0;
  for (size_t i = 0; i < polygon_.size(); ++i) {
    const auto& a = polygon_[i];
    const auto& b = polygon_[(i + 1) % polygon_.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area, negative for clockwise points; reversing them puts the
  // inside on the left.
  if (area < 0)
    for (size_t i = 0, j = polygon_.size() - 1; i < j; ++i, --j)
      std::swap(polygon_[i], polygon_[j]);
}

std::span<const ClipVertex> ConvexClipper::Clip(const ClipVertex& a, const ClipVertex& b,
                                                const ClipVertex& c) {
  out_.assign({a, b, c});
  const size_t edges = polygon_.size();
  for (size_t e = 0; e < edges && !out_.empty(); ++e) {
    const engine::Vector2 p0 = polygon_[e], p1 = polygon_[(e + 1) % edges];
    std::swap(in_, out_);
    out_.clear();
    for (size_t i = 0; i < in_.size(); ++i) {
      const ClipVertex& cur = in_[i];
      const ClipVertex& next = in_[(i + 1) % in_.size()];
      const float s0 = Side(p0, p1, cur.position), s1 = Side(p0, p1, next.position);
      if (s0 >= 0) out_.push_back(cur);
      // Exactly one of s0 and s1 is negative here, so the divisor cannot be zero: s0 = 3 and s1 =
      // -1 give t = 0.75.
      if ((s0 >= 0) != (s1 >= 0)) out_.push_back(Between(cur, next, s0 / (s0 - s1)));
    }
  }
  if (out_.size() < 3) out_.clear();
  return out_;
}

}  // namespace skeleton
