/*
 * Evaluates a keyed curve at one time. The keys are checked on every call, then a time outside
 * their range is wrapped into it, a binary search picks the segment, and the cubic is computed in
 * double and narrowed to float at the end.
 */
#include "engine/animation/curve_evaluation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math.h"

namespace engine {
namespace {

void CheckKeys(const std::vector<Keyframe>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!std::isfinite(keys[i].time))
      throw std::invalid_argument("a curve key's time must be finite");
    if (i > 0 && keys[i].time < keys[i - 1].time)
      throw std::invalid_argument("curve keys must be in rising time order");
  }
}

// The time inside [first, first + span] that `time` stands for under the mode.
double Wrap(CurveWrap mode, double time, double first, double span) {
  double offset = time - first;
  switch (mode) {
    case CurveWrap::Clamp:
      return std::clamp(offset, 0.0, span) + first;
    case CurveWrap::Loop:
      return first + Repeat(offset, span);
    case CurveWrap::PingPong: {
      // One full trip there and back lasts twice the span. With first 0, span 2 and time 3, u is
      // 3, past the span, so the result is 4 - 3 = 1, on the way back.
      const double u = Repeat(offset, 2 * span);
      return first + (u > span ? 2 * span - u : u);
    }
  }
  return first;
}

double Segment(const Keyframe& k0, const Keyframe& k1, double t) {
  const double d = static_cast<double>(k1.time) - k0.time;
  // Keys at equal times would divide by zero below.
  if (d <= 0) return t >= k1.time ? k1.value : k0.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
    return t >= k1.time ? k1.value : k0.value;
  const double s = (t - k0.time) / d;
  const double s2 = s * s, s3 = s2 * s;
  const double h00 = 2 * s3 - 3 * s2 + 1;
  const double h10 = s3 - 2 * s2 + s;
  const double h01 = -2 * s3 + 3 * s2;
  const double h11 = s3 - s2;
  return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

}  // namespace

float Evaluate(const Curve& curve, float time) {
  const auto& keys = curve.keys;
  CheckKeys(keys);
  if (keys.empty()) return 0;
  if (std::isnan(time)) return time;
  const double first = keys.front().time;
  const double span = static_cast<double>(keys.back().time) - first;
  // Past this line there are at least two keys with different times, which the wrapping and the
  // size() - 2 below rely on.
  if (span <= 0) return time < first ? keys.front().value : keys.back().value;
  double t = time;
  if (t < first) t = Wrap(curve.preWrapMode, t, first, span);
  if (t > first + span) t = Wrap(curve.postWrapMode, t, first, span);
  // The segment whose start is the last key at or before t (the later of
  // keys at equal times), kept inside the key range.
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](double v, const Keyframe& k) { return v < k.time; });
  size_t i = after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
  // At the last key's time the search ends on the last key, which starts no segment; the one
  // before it then gives its end value.
  i = std::min(i, keys.size() - 2);
  return static_cast<float>(Segment(keys[i], keys[i + 1], t));
}

}  // namespace engine
