/*
 * Maps the progress of a tween, from 0 to 1, to an eased value. Ease settles the two ends itself
 * and passes everything between to Curve, which picks the formula by kind. Back and elastic curves
 * take their strength from the shape, and elastic ones their period as well; the other kinds
 * ignore both. The functions keep no state, and results between the ends may leave the range 0 to
 * 1.
 */
#include "tween/ease.h"

#include <cmath>
#include <numbers>

namespace tweening {
namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas of the same steepness, each reaching 1 where the next begins. As n equals d
// squared, the first gives 1 at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375, and the
// last ends at 1 for t = 1.
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// In, out and in-out forms of t^power.
double InPower(double t, int power) {
  return std::pow(t, power);
}
double OutPower(double t, int power) {
  return 1 - std::pow(1 - t, power);
}
double InOutPower(double t, int power) {
  // The halves meet at 0.5. With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
  // 0.25 / 2 = 0.875.
  return t < 0.5 ? std::pow(2, power - 1) * std::pow(t, power)
                 : 1 - std::pow(-2 * t + 2, power) / 2;
}

// The elastic curves with amplitude a (at least 1) and period p.
struct Elastic {
  double a;
  double p;
  double s;  // the phase shift that makes the curve start at 0
  // An amplitude below 1 is raised to 1, since asin(1 / a) has no value there. The quarter period
  // is what the general formula yields for a = 1.
  Elastic(double amplitude, double period)
      : a(amplitude < 1 ? 1 : amplitude),
        p(period),
        s(amplitude < 1 ? period / 4 : period / (2 * kPi) * std::asin(1 / a)) {}
  double Wave(double t) const { return std::sin((t - s) * 2 * kPi / p); }
  double In(double t) const {
    t -= 1;
    return -(a * std::pow(2, 10 * t) * Wave(t));
  }
  double Out(double t) const { return a * std::pow(2, -10 * t) * Wave(t) + 1; }
  // Runs the growing wave and then the fading one over -1 to 1. At the middle a * Wave(0) is -1,
  // so both halves arrive at 0.5.
  double InOut(double t) const {
    t = 2 * t - 1;
    if (t < 0) return -0.5 * a * std::pow(2, 10 * t) * Wave(t);
    return 0.5 * a * std::pow(2, -10 * t) * Wave(t) + 1;
  }
};

double Curve(const EaseShape& shape, double t) {
  const double overshoot = shape.strength.value_or(kDefaultOvershoot);
  const double amplitude = shape.strength.value_or(1);
  auto period = [&](double fallback) {
    // A period of zero or less falls back too, which keeps Wave from dividing by zero.
    return shape.period && *shape.period > 0 ? double(*shape.period) : fallback;
  };
  switch (shape.kind) {
    case EaseKind::Linear:
      return t;
    case EaseKind::InSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseKind::OutSine:
      return std::sin(t * kPi / 2);
    case EaseKind::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case EaseKind::InQuad:
      return InPower(t, 2);
    case EaseKind::OutQuad:
      return OutPower(t, 2);
    case EaseKind::InOutQuad:
      return InOutPower(t, 2);
    case EaseKind::InCubic:
      return InPower(t, 3);
    case EaseKind::OutCubic:
      return OutPower(t, 3);
    case EaseKind::InOutCubic:
      return InOutPower(t, 3);
    case EaseKind::InQuart:
      return InPower(t, 4);
    case EaseKind::OutQuart:
      return OutPower(t, 4);
    case EaseKind::InOutQuart:
      return InOutPower(t, 4);
    case EaseKind::InQuint:
      return InPower(t, 5);
    case EaseKind::OutQuint:
      return OutPower(t, 5);
    case EaseKind::InOutQuint:
      return InOutPower(t, 5);
    case EaseKind::InExpo:
      // Gives about 0.001 at t = 0 and not 0; Ease returns the exact ends before this is reached.
      return std::pow(2, 10 * t - 10);
    case EaseKind::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case EaseKind::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case EaseKind::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case EaseKind::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseKind::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case EaseKind::InBack:
      // Dips below 0 first: with a strength of 1, t = 0.25 gives 2 * 0.015625 - 0.0625 = -0.03125,
      // and t = 0.5 is back at 0.
      return (overshoot + 1) * t * t * t - overshoot * t * t;
    case EaseKind::OutBack: {
      const double u = t - 1;
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case EaseKind::InOutBack: {
      const double s = overshoot * 1.525;
      const double u = 2 * t;
      return t < 0.5 ? u * u * ((s + 1) * u - s) / 2
                     : ((u - 2) * (u - 2) * ((s + 1) * (u - 2) + s) + 2) / 2;
    }
    case EaseKind::InElastic:
      return Elastic(amplitude, period(0.3)).In(t);
    case EaseKind::OutElastic:
      return Elastic(amplitude, period(0.3)).Out(t);
    case EaseKind::InOutElastic:
      return Elastic(amplitude, period(0.45)).InOut(t);
    case EaseKind::InBounce:
      // The in form is the out form mirrored in both time and value.
      return 1 - OutBounce(1 - t);
    case EaseKind::OutBounce:
      return OutBounce(t);
    case EaseKind::InOutBounce:
      return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace

float Ease(const EaseShape& shape, float t) {
  // NaN lands on the start, like any t at or below 0.
  if (!(t > 0)) return 0;
  // Exact ends matter because several curves only come close to 0 or 1 there.
  if (t >= 1) return 1;
  return static_cast<float>(Curve(shape, t));
}

}  // namespace tweening
