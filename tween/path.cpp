/*
 * Turns waypoints into a line or curve that can be asked for the point at a share of its length.
 * The constructor walks the segments in order and fills lengths_ with the running chord length at
 * each sample; At finds the two samples around a distance and hands their segment and a local t to
 * OnSegment. The table holds a leading 0 and then a fixed number of entries per segment, which
 * lets At get from an index back to a segment.
 */
#include "tween/path.h"

#include <algorithm>
#include <stdexcept>

namespace tweening {
namespace {

// Straight segments need no samples between their ends; a curve's length is
// measured on this many chords per segment.
constexpr int kCurveSamples = 16;

}  // namespace

Path::Path(std::vector<engine::Vector3> points, PathKind kind)
    : points_(std::move(points)), kind_(kind) {
  if (points_.size() < 2) throw std::invalid_argument("a path needs at least one waypoint");
  for (const auto& p : points_)
    if (!engine::IsFinite(p)) throw std::invalid_argument("a path's waypoints must be finite");
  const int samples = SamplesPerSegment();
  lengths_.push_back(0);
  engine::Vector3 previous = points_.front();
  for (size_t segment = 0; segment + 1 < points_.size(); ++segment) {
    for (int k = 1; k <= samples; ++k) {
      const engine::Vector3 p = OnSegment(segment, static_cast<float>(k) / samples);
      lengths_.push_back(lengths_.back() + engine::Length(p - previous));
      previous = p;
    }
  }
}

int Path::SamplesPerSegment() const {
  return kind_ == PathKind::Linear ? 1 : kCurveSamples;
}

engine::Vector3 Path::OnSegment(size_t segment, float t) const {
  const engine::Vector3 p1 = points_[segment];
  const engine::Vector3 p2 = points_[segment + 1];
  if (kind_ == PathKind::Linear) return p1 + (p2 - p1) * t;
  // The first and last segments have no outer neighbour, so one is mirrored: p1 = 0 and p2 = 3
  // give p0 = -3.
  const engine::Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2 - p2;
  const engine::Vector3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 * 2 - p1;
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

engine::Vector3 Path::At(float share) const {
  // Written as a negation so that a NaN share also ends here.
  if (!(share > 0)) return points_.front();
  if (share >= 1) return points_.back();
  const float total = lengths_.back();
  if (total <= 0) return points_.front();
  const float distance = share * total;
  // The first sample at or past the distance, and the share of the way to it.
  const size_t j = std::max<size_t>(
      1, static_cast<size_t>(std::lower_bound(lengths_.begin(), lengths_.end(), distance) -
                             lengths_.begin()));
  const float piece = lengths_[j] - lengths_[j - 1];
  const float within = piece > 0 ? (distance - lengths_[j - 1]) / piece : 0;
  const int samples = SamplesPerSegment();
  // With 16 samples per segment, j = 20 gives segment 1 and 3 whole chords, to which within adds
  // the begun one.
  const size_t segment = (j - 1) / samples;
  const float t = (static_cast<float>((j - 1) % samples) + within) / samples;
  return OnSegment(segment, t);
}

}  // namespace tweening
