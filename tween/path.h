#pragma once
// A path through points, straight from point to point or on a Catmull-Rom
// curve through every point (with mirrored end points, so it leaves the
// first and reaches the last point heading along their neighbours). It is
// walked at an even speed: a share of the way is that share of its length,
// measured on a table of samples along each segment.

#include <vector>

#include "engine/math.h"

namespace tweening {

enum class PathKind { Linear, CatmullRom };

class Path {
 public:
  // At least two points; throws std::invalid_argument otherwise or for a
  // point that is not finite.
  Path(std::vector<engine::Vector3> points, PathKind kind);

  // share is clamped to 0..1: the first point at 0, the last one at 1.
  engine::Vector3 At(float share) const;
  float Length() const { return lengths_.back(); }
  const std::vector<engine::Vector3>& Points() const { return points_; }

 private:
  engine::Vector3 OnSegment(size_t segment, float t) const;
  int SamplesPerSegment() const;

  std::vector<engine::Vector3> points_;
  PathKind kind_;
  std::vector<float> lengths_;  // length walked at each sample, from 0
};

}  // namespace tweening
