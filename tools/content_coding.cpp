#include "tools/content_coding.h"

#include <optional>

#include "tools/field_text.h"

namespace tools {
namespace {

// A weight "q=" value: 0 to 1 with up to three decimals. Nothing when it is
// malformed.
std::optional<bool> WeightAboveZero(std::string_view value) {
  if (value.empty() || (value[0] != '0' && value[0] != '1')) return std::nullopt;
  const char whole = value[0];
  value.remove_prefix(1);
  bool nonzero_decimal = false;
  if (!value.empty()) {
    if (value[0] != '.' || value.size() > 4) return std::nullopt;
    for (char c : value.substr(1)) {
      if (c < '0' || c > '9' || (whole == '1' && c != '0')) return std::nullopt;
      nonzero_decimal = nonzero_decimal || c != '0';
    }
  }
  return whole == '1' || nonzero_decimal;
}

struct Member {
  std::string_view coding;
  bool acceptable;
};

// One member of the list, "coding" or "coding;q=W"; nothing when malformed.
std::optional<Member> ParseMember(std::string_view member) {
  const size_t semicolon = member.find(';');
  const std::string_view coding = TrimOptionalWhitespace(member.substr(0, semicolon));
  if (coding.empty()) return std::nullopt;
  if (semicolon == std::string_view::npos) return Member{coding, true};
  const std::string_view parameter = TrimOptionalWhitespace(member.substr(semicolon + 1));
  const size_t equals = parameter.find('=');
  if (equals == std::string_view::npos ||
      !EqualsIgnoringAsciiCase(TrimOptionalWhitespace(parameter.substr(0, equals)), "q"))
    return std::nullopt;
  const auto above_zero = WeightAboveZero(TrimOptionalWhitespace(parameter.substr(equals + 1)));
  if (!above_zero) return std::nullopt;
  return Member{coding, *above_zero};
}

}  // namespace

bool AcceptsGzip(std::string_view accept_encoding) {
  std::optional<bool> named, wildcard;
  while (!accept_encoding.empty()) {
    const size_t comma = accept_encoding.find(',');
    const auto member = ParseMember(accept_encoding.substr(0, comma));
    accept_encoding =
        comma == std::string_view::npos ? std::string_view() : accept_encoding.substr(comma + 1);
    if (!member) continue;
    if (EqualsIgnoringAsciiCase(member->coding, "gzip") ||
        EqualsIgnoringAsciiCase(member->coding, "x-gzip"))
      named = named.value_or(false) || member->acceptable;
    else if (member->coding == "*")
      wildcard = wildcard.value_or(false) || member->acceptable;
  }
  return named.value_or(wildcard.value_or(false));
}

}  // namespace tools
