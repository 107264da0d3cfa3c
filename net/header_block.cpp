#include "net/header_block.h"

#include <algorithm>

#include "net/header_rules.h"

namespace Tavik::Net {

namespace {

// A CR that ends no line, or a NUL, inside a line becomes a space: HTTP asks
// that of a recipient that does not refuse the answer, and neither may reach
// a value handed on.
std::string WithoutStrayControls(std::string_view line) {
  std::string text(line);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\0'; }, ' ');
  return text;
}

}  // namespace

ParsedHeaderBlock ParseHeaderBlock(std::string_view block) {
  ParsedHeaderBlock parsed;
  while (!block.empty()) {
    const auto end = block.find('\n');
    std::string_view raw = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string text = WithoutStrayControls(raw);
    const std::string_view line = text;

    if (line.starts_with("HTTP/")) {
      parsed.headers.clear();
      parsed.reason_phrase.clear();
      const auto code_start = line.find(' ');
      const auto reason_start =
          code_start == std::string_view::npos ? code_start : line.find(' ', code_start + 1);
      if (reason_start != std::string_view::npos)
        parsed.reason_phrase = std::string(TrimOptionalWhitespace(line.substr(reason_start + 1)));
      continue;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      const auto more = TrimOptionalWhitespace(line);
      if (!parsed.headers.empty() && !more.empty())
        parsed.headers.back().Value.append(" ").append(more);
      continue;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    parsed.headers.push_back(Header{std::string(TrimOptionalWhitespace(line.substr(0, colon))),
                                    std::string(TrimOptionalWhitespace(line.substr(colon + 1)))});
  }
  return parsed;
}

}  // namespace Tavik::Net
