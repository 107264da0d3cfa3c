#pragma once
// The standard published easing equations: how far a change has gone (0 at
// the start, 1 at the end) at a share t of its time. Back and elastic curves
// leave 0..1 on the way; every curve is exactly 0 at t = 0 and exactly 1 at
// t = 1, so a finished tween lands on its end value.

#include <optional>

namespace tweening {

enum class EaseKind {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A curve with its two optional parameters. strength is the overshoot of the
// back curves (default 1.70158) and the amplitude of the elastic ones
// (default 1, at least 1); period is the elastic oscillation's length as a
// share of the time (default 0.3, 0.45 for InOutElastic). Other curves
// ignore both.
struct EaseShape {
  EaseKind kind = EaseKind::Linear;
  std::optional<float> strength;
  std::optional<float> period;
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// t is clamped to 0..1 first.
float Ease(const EaseShape& shape, float t);
inline float Ease(EaseKind kind, float t) {
  return Ease(EaseShape{kind, {}, {}}, t);
}

}  // namespace tweening
