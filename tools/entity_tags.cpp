/*
 * Evaluates If-None-Match and If-Range against the current tag by walking string views, without
 * copying.
 */
#include "tools/entity_tags.h"

#include "tools/field_text.h"

namespace tools {
namespace {

void SkipWhitespace(std::string_view& text) {
  while (!text.empty() && IsOptionalWhitespace(text.front())) text.remove_prefix(1);
}

// A character of an opaque tag between its quotes: visible ASCII but the
// quote, or any byte above 0x7f.
bool IsTagCharacter(unsigned char c) {
  return c == 0x21 || (c >= 0x23 && c <= 0x7e) || c >= 0x80;
}

}  // namespace

bool NoneMatchNames(std::string_view if_none_match, std::string_view etag) {
  std::string_view rest = if_none_match;
  SkipWhitespace(rest);
  if (rest.starts_with('*')) {
    rest.remove_prefix(1);
    SkipWhitespace(rest);
    return rest.empty();
  }
  // A match does not end the walk: a malformed member further on must still make the whole value
  // name nothing.
  bool named = false;
  while (true) {
    SkipWhitespace(rest);
    if (rest.empty()) return named;
    if (rest.front() == ',') {  // an empty member
      rest.remove_prefix(1);
      continue;
    }
    // Dropping the weak prefix makes the comparison weak.
    if (rest.starts_with("W/")) rest.remove_prefix(2);
    if (!rest.starts_with('"')) return false;
    size_t end = 1;
    while (end < rest.size() && IsTagCharacter(static_cast<unsigned char>(rest[end]))) ++end;
    if (end == rest.size() || rest[end] != '"') return false;
    // The quotes are part of the comparison, so etag must carry them too.
    named = named || rest.substr(0, end + 1) == etag;
    rest.remove_prefix(end + 1);
    SkipWhitespace(rest);
    if (!rest.empty() && rest.front() != ',') return false;
  }
}

// W/ is not stripped here, so a weak tag never equals the strong one.
bool RangeStillApplies(std::string_view if_range, std::string_view etag) {
  if_range = TrimOptionalWhitespace(if_range);
  return if_range.empty() || if_range == etag;
}

}  // namespace tools
