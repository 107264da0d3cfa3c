/*
 * Walks the raw block once, cutting lines off the front of a view and copying only the text that
 * is kept.
 */
#include "net/header_block.h"

namespace Tavik::Net {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

ParsedHeaderBlock ParseHeaderBlock(std::string_view block) {
  ParsedHeaderBlock parsed;
  while (!block.empty()) {
    const auto end = block.find('\n');
    std::string_view line = block.substr(0, end);
    // Without a final newline, end + 1 would wrap to 0 and the loop would never finish.
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // A later status line discards what was gathered before it, so the last answer wins.
    if (line.starts_with("HTTP/")) {
      parsed.headers.clear();
      parsed.reason_phrase.clear();
      const auto code_start = line.find(' ');
      // "HTTP/1.1 404 Not Found" has spaces at 8 and 12, giving "Not Found"; "HTTP/2 200" has no
      // second space, so the phrase stays empty.
      const auto reason_start =
          code_start == std::string_view::npos ? code_start : line.find(' ', code_start + 1);
      if (reason_start != std::string_view::npos)
        parsed.reason_phrase = std::string(Trim(line.substr(reason_start + 1)));
      continue;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      const auto more = Trim(line);
      // A fold before any header has no value to extend and is dropped.
      if (!parsed.headers.empty() && !more.empty())
        parsed.headers.back().Value.append(" ").append(more);
      continue;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    parsed.headers.push_back(Header{std::string(Trim(line.substr(0, colon))),
                                    std::string(Trim(line.substr(colon + 1)))});
  }
  return parsed;
}

}  // namespace Tavik::Net
