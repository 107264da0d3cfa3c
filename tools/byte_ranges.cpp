/*
 * Turns the text of a Range field and an object's size into one of three outcomes, and formats the
 * matching Content-Range value. The text is narrowed step by step, from the unit to the list to
 * the two sides of the dash, and a step that cannot read its piece gives up with the whole object.
 * No state is kept between calls.
 */
#include "tools/byte_ranges.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "tools/field_text.h"

namespace tools {
namespace {

// Digits as a number; one too large for 64 bits saturates, which is beyond
// every object either way. Nothing for an empty text or another character.
std::optional<uint64_t> Position(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // Dividing first tests for overflow without causing it. Once value is kMax it stays there,
    // whatever digits follow.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

// The non-empty members of a comma-separated list, without their whitespace
// (a recipient accepts empty members).
std::vector<std::string_view> ListMembers(std::string_view list) {
  std::vector<std::string_view> members;
  while (true) {
    const size_t comma = list.find(',');
    const std::string_view member = TrimOptionalWhitespace(list.substr(0, comma));
    if (!member.empty()) members.push_back(member);
    if (comma == std::string_view::npos) return members;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

ByteRangeAnswer ChooseByteRange(std::string_view range, uint64_t length) {
  constexpr ByteRangeAnswer kWhole{};
  range = TrimOptionalWhitespace(range);
  const size_t equals = range.find('=');
  // An empty object leaves here, so length - 1 below cannot wrap around.
  if (length == 0 || equals == std::string_view::npos ||
      !EqualsIgnoringAsciiCase(range.substr(0, equals), "bytes"))
    return kWhole;
  const std::vector<std::string_view> members = ListMembers(range.substr(equals + 1));
  // "bytes=0-1,4-5" has two members and is answered whole, while "bytes=,0-1" has one and goes on.
  if (members.size() != 1) return kWhole;
  const std::string_view spec = members.front();
  const size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return kWhole;
  const std::string_view first_text = spec.substr(0, dash);
  const std::optional<uint64_t> last = Position(spec.substr(dash + 1));
  if (first_text.empty()) {  // a suffix: the last N bytes
    if (!last) return kWhole;
    if (*last == 0) return {ByteRangeAnswer::Kind::kUnsatisfiable};
    // With length 11, "-4" gives 7 to 10, and "-20" is cut to 11 bytes and gives 0 to 10.
    return {ByteRangeAnswer::Kind::kPart, length - std::min(*last, length), length - 1};
  }
  const std::optional<uint64_t> first = Position(first_text);
  // A missing last position is accepted only when nothing follows the dash: "5-" is open-ended,
  // but "5-x" and "7-3" are answered whole.
  if (!first || (!last && dash + 1 != spec.size()) || (last && *last < *first)) return kWhole;
  if (*first >= length) return {ByteRangeAnswer::Kind::kUnsatisfiable};
  // With length 11, "5-99" gives 5 to 10.
  return {ByteRangeAnswer::Kind::kPart, *first, last ? std::min(*last, length - 1) : length - 1};
}

std::string ContentRangeValue(const ByteRangeAnswer& answer, uint64_t length) {
  const std::string total = "/" + std::to_string(length);
  if (answer.kind == ByteRangeAnswer::Kind::kPart)
    return "bytes " + std::to_string(answer.first) + "-" + std::to_string(answer.last) + total;
  return "bytes *" + total;
}

}  // namespace tools
