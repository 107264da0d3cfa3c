#pragma once
// Vector arithmetic the physics queries and the camera need.

#include <cmath>

#include "engine/math.h"

namespace engine {

inline Vector3 operator+(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(Vector3 v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
inline float Dot(Vector3 a, Vector3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 v) {
  return std::sqrt(Dot(v, v));
}
// The zero vector stays zero.
inline Vector3 Normalized(Vector3 v) {
  const float length = Length(v);
  return length > 0 ? v * (1.0f / length) : Vector3{};
}

}  // namespace engine
