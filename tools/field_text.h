#pragma once
// The text of HTTP field values, as the development CDN reads them.

#include <string_view>

namespace tools {

// Optional whitespace: spaces and tabs.
inline bool IsOptionalWhitespace(char c) {
  return c == ' ' || c == '\t';
}

inline std::string_view TrimOptionalWhitespace(std::string_view text) {
  while (!text.empty() && IsOptionalWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsOptionalWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

// Tokens such as range units compare without regard to ASCII case.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace tools
