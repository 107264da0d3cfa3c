#pragma once
// The size a text takes, estimated without a font rasterizer (the headless
// engine has none and measures no text): every narrow character advances half
// the font size, every wide one (East Asian scripts, from U+1100) the whole
// size, and a line is 1.2 times the font size high. Markup tags ("<b>",
// "<color=#fff>") take no room when rich text is on. Wrapping breaks lines at
// spaces and between wide characters; a word wider than the line stands alone.

#include <string_view>

namespace packages {

struct TextLayoutSettings {
  float font_size = 36;
  bool rich_text = true;
  bool word_wrap = false;
  float wrap_width = 0;  // no wrapping at 0 or less
};

struct TextExtent {
  float width = 0;   // the widest line
  float height = 0;  // every line, empty ones too
  int lines = 0;     // 0 for an empty text
};

inline constexpr float kNarrowAdvance = 0.5f;
inline constexpr float kWideAdvance = 1.0f;
inline constexpr float kLineHeight = 1.2f;

TextExtent MeasureText(std::string_view utf8, const TextLayoutSettings& settings);

}  // namespace packages
