#pragma once
// The one way the benchmarks print what they measured: a product's figure
// against a baseline's with the ratio of the two, or one figure alone, each
// with the goal it is held to when it has one.
//
//   what: product 1.2 us vs baseline 1 us, ratio 1.2 (goal at most 1.5: met)
//   what: 0 allocations (goal at most 0: met)
//
// A ratio is always the product's figure over the baseline's. Every figure
// says which way is better, and so whether a goal is a most or a least: times,
// bytes and counts are better lower; speeds, bandwidths and rates higher. A
// speed prints as the time one item takes and compares as its inverse, so the
// ratio of two speeds is the baseline's time over the product's.

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace benchsupport {

enum class Better { kLower, kHigher };

struct Figure {
  double value = 0;  // what ratios and goals compare
  Better better = Better::kLower;
  std::function<std::string(double)> print;  // a value with its unit
};

namespace ratio_printer_detail {

// About four significant digits, trailing zeros dropped: 123.4, 12.35, 1.234, 0.01234.
inline std::string Number(double v) {
  const double a = std::fabs(v);
  char text[64];
  if (a > 0 && a < 1) {
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
  }
  std::snprintf(text, sizeof text, "%.*f", a >= 100 ? 1 : a >= 10 ? 2 : 3, v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// `v` in the largest of `units` (each `step` times the one before) that keeps it at 1 or more.
template <size_t N>
std::string Scaled(double v, const char* const (&units)[N], double step) {
  size_t i = 0;
  while (i + 1 < N && std::fabs(v) >= step) {
    v /= step;
    ++i;
  }
  return Number(v) + units[i];
}

inline std::string TimeText(double ns) {
  static constexpr const char* kUnits[] = {" ns", " us", " ms", " s"};
  return Scaled(ns, kUnits, 1000);
}

}  // namespace ratio_printer_detail

// A time in nanoseconds; lower is better.
inline Figure Time(double ns) {
  return {ns, Better::kLower, &ratio_printer_detail::TimeText};
}

// The time one item takes, in nanoseconds, compared as items a second; higher is better.
inline Figure Speed(double ns_each) {
  return {ns_each > 0 ? 1e9 / ns_each : 0, Better::kHigher, [](double per_second) {
            return ratio_printer_detail::TimeText(per_second > 0 ? 1e9 / per_second : 0) + " each";
          }};
}

// An amount of memory or of data read; lower is better.
inline Figure Bytes(double bytes) {
  return {bytes, Better::kLower, [](double v) {
            static constexpr const char* kUnits[] = {" bytes", " KiB", " MiB", " GiB"};
            return ratio_printer_detail::Scaled(v, kUnits, 1024);
          }};
}

// Bytes a second; higher is better.
inline Figure Bandwidth(double bytes_per_second) {
  return {bytes_per_second, Better::kHigher, [](double v) {
            static constexpr const char* kUnits[] = {" B/s", " KiB/s", " MiB/s", " GiB/s"};
            return ratio_printer_detail::Scaled(v, kUnits, 1024);
          }};
}

// Things done a second ("requests"); higher is better.
inline Figure Rate(double per_second, std::string things) {
  return {per_second, Better::kHigher, [things = std::move(things)](double v) {
            static constexpr const char* kPrefixes[] = {"", " k", " M", " G"};
            return ratio_printer_detail::Scaled(v, kPrefixes, 1000) + " " + things + "/s";
          }};
}

// A number of things that cost, such as allocations per frame (the line's
// text names them); lower is better.
inline Figure Count(double n) {
  return {n, Better::kLower, &ratio_printer_detail::Number};
}

namespace ratio_printer_detail {

inline std::string GoalText(Better better, const std::string& bound, bool met) {
  return std::string(" (goal ") + (better == Better::kLower ? "at most " : "at least ") + bound +
         ": " + (met ? "met" : "NOT MET") + ")";
}

inline bool Meets(Better better, double value, double goal) {
  return better == Better::kLower ? value <= goal : value >= goal;
}

}  // namespace ratio_printer_detail

// "what: product X vs baseline Y, ratio R (goal ...)". Nothing when either
// figure is not above zero: a benchmark that did not run (left out by a
// filter, or failed) has zero figures.
inline void PrintRatio(const std::string& what, const Figure& product, const Figure& baseline,
                       std::optional<double> goal = std::nullopt) {
  if (product.better != baseline.better)
    throw std::logic_error(what + ": a ratio of figures that improve in opposite directions");
  if (!(product.value > 0) || !(baseline.value > 0)) return;
  const double ratio = product.value / baseline.value;
  std::string line = what + ": product " + product.print(product.value) + " vs baseline " +
                     baseline.print(baseline.value) + ", ratio " +
                     ratio_printer_detail::Number(ratio);
  if (goal)
    line +=
        ratio_printer_detail::GoalText(product.better, ratio_printer_detail::Number(*goal),
                                       ratio_printer_detail::Meets(product.better, ratio, *goal));
  std::printf("%s\n", line.c_str());
}

// "what: X (goal ...)", the goal in the figure's own unit.
inline void PrintFigure(const std::string& what, const Figure& figure,
                        std::optional<double> goal = std::nullopt) {
  std::string line = what + ": " + figure.print(figure.value);
  if (goal)
    line += ratio_printer_detail::GoalText(
        figure.better, figure.print(*goal),
        ratio_printer_detail::Meets(figure.better, figure.value, *goal));
  std::printf("%s\n", line.c_str());
}

// A blank line and "title:", above a group of lines.
inline void PrintHeading(const std::string& title) {
  std::printf("\n%s:\n", title.c_str());
}

}  // namespace benchsupport
