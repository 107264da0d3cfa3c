#include "packages/text_measure.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace packages {
namespace {

// One code point of UTF-8 at i, advancing i; a malformed byte counts as one
// narrow character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto lead = static_cast<uint8_t>(s[i++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3   ? lead & 0x07
                : extra == 2 ? lead & 0x0F
                : extra == 1 ? lead & 0x1F
                             : lead;
  for (; extra > 0 && i < s.size() && (static_cast<uint8_t>(s[i]) & 0xC0) == 0x80; --extra)
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  return extra == 0 ? cp : U'?';
}

// A piece that wrapping keeps whole: a run of narrow non-space characters, one
// wide character, or one space.
struct Piece {
  float width;
  bool space;
};

std::vector<Piece> PiecesOf(std::string_view line, const TextLayoutSettings& settings) {
  std::vector<Piece> pieces;
  bool in_word = false;
  for (size_t i = 0; i < line.size();) {
    if (settings.rich_text && line[i] == '<') {
      const size_t end = line.find('>', i + 1);
      if (end != std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    const char32_t cp = NextCodePoint(line, i);
    if (cp == U' ' || cp == U'\t') {
      pieces.push_back({kNarrowAdvance * settings.font_size, true});
      in_word = false;
    } else if (cp >= 0x1100) {
      pieces.push_back({kWideAdvance * settings.font_size, false});
      in_word = false;
    } else if (in_word) {
      pieces.back().width += kNarrowAdvance * settings.font_size;
    } else {
      pieces.push_back({kNarrowAdvance * settings.font_size, false});
      in_word = true;
    }
  }
  return pieces;
}

// Lines of one paragraph (no line breaks inside), each line's width added to
// `widths`. Spaces where a line wraps take no room.
void LayParagraph(std::string_view paragraph, const TextLayoutSettings& settings,
                  std::vector<float>& widths) {
  const bool wrap = settings.word_wrap && settings.wrap_width > 0;
  float width = 0;
  float spaces = 0;  // spaces since the last word, placed when a word follows
  bool has_word = false;
  bool wrapped = false;
  for (const Piece& piece : PiecesOf(paragraph, settings)) {
    if (piece.space) {
      if (has_word || !wrapped) spaces += piece.width;
      continue;
    }
    if (wrap && has_word && width + spaces + piece.width > settings.wrap_width) {
      widths.push_back(width);
      width = spaces = 0;
      has_word = false;
      wrapped = true;
    }
    width += spaces + piece.width;
    spaces = 0;
    has_word = true;
  }
  widths.push_back(wrap ? width : width + spaces);
}

}  // namespace

TextExtent MeasureText(std::string_view utf8, const TextLayoutSettings& settings) {
  if (utf8.empty()) return {};
  std::vector<float> widths;
  for (size_t start = 0;;) {
    const size_t end = utf8.find('\n', start);
    LayParagraph(utf8.substr(start, end == std::string_view::npos ? end : end - start), settings,
                 widths);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  TextExtent extent;
  extent.lines = static_cast<int>(widths.size());
  extent.width = *std::max_element(widths.begin(), widths.end());
  extent.height = static_cast<float>(extent.lines) * kLineHeight * settings.font_size;
  return extent;
}

}  // namespace packages
