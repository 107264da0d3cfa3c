#pragma once
// Editing the keys of an animation curve while keeping them in rising time
// order, as evaluation wants them, and the common curves made from two keys.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/curve.h"

namespace engine {

// Inserts the key by its time and gives its index; -1, with the curve
// unchanged, when a key already has that time.
inline int AddKey(Curve& curve, const Keyframe& key) {
  size_t at = 0;
  while (at < curve.keys.size() && curve.keys[at].time < key.time) ++at;
  if (at < curve.keys.size() && curve.keys[at].time == key.time) return -1;
  curve.keys.insert(curve.keys.begin() + static_cast<std::ptrdiff_t>(at), key);
  return static_cast<int>(at);
}

inline void CheckKeyIndex(const Curve& curve, int index) {
  if (index < 0 || static_cast<size_t>(index) >= curve.keys.size())
    throw std::out_of_range("no key " + std::to_string(index) + " (" +
                            std::to_string(curve.keys.size()) + " keys)");
}

inline void RemoveKey(Curve& curve, int index) {
  CheckKeyIndex(curve, index);
  curve.keys.erase(curve.keys.begin() + index);
}

// Replaces key `index` with `key`, placed by its time, and gives its index.
// When another key has that time the old key stays, and its index is given.
inline int MoveKey(Curve& curve, int index, const Keyframe& key) {
  CheckKeyIndex(curve, index);
  const Keyframe old = curve.keys[static_cast<size_t>(index)];
  curve.keys.erase(curve.keys.begin() + index);
  const int at = AddKey(curve, key);
  if (at >= 0) return at;
  return AddKey(curve, old);
}

// A straight line from (t0, v0) to (t1, v1); one key when the times agree.
inline Curve LinearCurve(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Curve{{{t0, v0, 0, 0}}};
  const float slope = (v1 - v0) / (t1 - t0);
  return Curve{{{t0, v0, 0, slope}, {t1, v1, slope, 0}}};
}

// Flat at both ends: an ease in and out from (t0, v0) to (t1, v1).
inline Curve EaseInOutCurve(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Curve{{{t0, v0, 0, 0}}};
  return Curve{{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
}

inline Curve ConstantCurve(float t0, float t1, float value) {
  return LinearCurve(t0, value, t1, value);
}

}  // namespace engine
