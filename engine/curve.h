#pragma once
// Animation curves as data: keyframes with a time, a value and the tangents on
// either side, and how the curve goes on before its first key and after its
// last. engine/animation/curve_evaluation.h evaluates them. Asset bundles store
// the keys only; a curve read from a bundle clamps on both sides.

#include <cstdint>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// Outside its keys' time span a curve holds the end value (Clamp), repeats
// the span (Loop) or plays it forwards and backwards in turn (PingPong).
enum class CurveWrap : uint8_t { Clamp, Loop, PingPong };

struct Curve {
  std::vector<Keyframe> keys;  // as stored; evaluation wants them by rising time
  CurveWrap preWrapMode = CurveWrap::Clamp;
  CurveWrap postWrapMode = CurveWrap::Clamp;
  friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace engine
