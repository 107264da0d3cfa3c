#pragma once
// A mix of two values of each kind a value tween can change, exact at both
// ends; their sums and differences are the engine's (engine/math.h).

#include "engine/math.h"

namespace tweening {

inline float Mix(float a, float b, float t) {
  return a * (1 - t) + b * t;
}
inline engine::Vector2 Mix(engine::Vector2 a, engine::Vector2 b, float t) {
  return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float t) {
  return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

}  // namespace tweening
