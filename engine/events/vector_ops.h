#pragma once
// The few 2D vector operations the event system needs, as named functions.

#include "engine/math.h"

namespace engine::event_math {

inline Vector2 Sum(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vector2 Difference(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline float Dot(Vector2 a, Vector2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float SquaredLength(Vector2 v) {
  return Dot(v, v);
}

}  // namespace engine::event_math
