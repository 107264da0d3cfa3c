/*
 * Compares two dotted versions by taking one part off each in turn until a pair differs or both
 * texts are used up.
 */
#include "tools/client_version.h"

#include <algorithm>

namespace tools {
namespace {

bool AllDigits(std::string_view part) {
  return !part.empty() &&
         std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers of any length: without leading zeros the longer one is larger.
int CompareNumbers(std::string_view a, std::string_view b) {
  // For a part of zeros only, the search finds nothing and min cuts the whole part, so "0" and
  // "000" both become empty and compare equal.
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

std::string_view NextPart(std::string_view& rest) {
  const size_t dot = rest.find('.');
  std::string_view part = rest.substr(0, dot);
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return part;
}

}  // namespace

int CompareClientVersions(std::string_view a, std::string_view b) {
  while (!a.empty() || !b.empty()) {
    std::string_view pa = NextPart(a), pb = NextPart(b);
    // Covers a version that has run out and an empty part inside one: "1..2" compares like
    // "1.0.2".
    if (pa.empty()) pa = "0";
    if (pb.empty()) pb = "0";
    // If either part has a non-digit, both compare as text, so "10" is below "9b".
    const int order = AllDigits(pa) && AllDigits(pb) ? CompareNumbers(pa, pb) : pa.compare(pb);
    if (order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

}  // namespace tools
