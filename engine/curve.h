#pragma once
// Animation curves as data: keyframes with a time, a value and the tangents on
// either side. Evaluating a curve between its keys is not offered yet.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

struct Curve {
  std::vector<Keyframe> keys;  // in the order stored; normally by rising time
  friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace engine
