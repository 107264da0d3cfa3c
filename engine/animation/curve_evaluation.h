#pragma once
// Evaluating an animation curve at a time.
//
// Between two neighbouring keys k0 and k1 the curve is the cubic Hermite
// segment from (k0.time, k0.value) to (k1.time, k1.value) whose slopes are
// k0.outTangent at its start and k1.inTangent at its end (value units per
// second). With s = (t - k0.time) / d and d = k1.time - k0.time:
//
//   value = h00(s) k0.value + h10(s) d k0.outTangent + h01(s) k1.value + h11(s) d k1.inTangent
//   h00 = 2s^3 - 3s^2 + 1   h10 = s^3 - 2s^2 + s   h01 = -2s^3 + 3s^2   h11 = s^3 - s^2
//
// An infinite tangent on either side makes the segment a step: it holds
// k0.value up to k1.time. Keys at equal times are a jump: at that time the
// curve takes the later key's value.
//
// Before the first key the pre-wrap mode applies, after the last the
// post-wrap mode: Clamp holds the end key's value, Loop maps the time into the
// keys' span again, PingPong maps it into the span going back and forth. A
// curve without keys is 0 everywhere and one with a single key is constant;
// when all keys share one time the curve jumps there from the first key's
// value to the last key's.

#include "engine/curve.h"

namespace engine {

// Throws std::invalid_argument when the keys are not in rising time order or
// a key's time is not finite. A time that is not a number, or an infinite
// time under Loop or PingPong, gives NaN.
float Evaluate(const Curve& curve, float time);

}  // namespace engine
