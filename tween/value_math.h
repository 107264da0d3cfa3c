#pragma once
// The arithmetic a value tween needs on each kind of value it can change:
// a mix of two values (exact at both ends), sums and differences.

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

inline engine::Color operator+(engine::Color a, engine::Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline engine::Color operator-(engine::Color a, engine::Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline engine::Color operator*(engine::Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}

}  // namespace tweening
