#include "app/text_painter.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {
namespace {

using engine::ui::HorizontalWrapMode;
using engine::ui::Text;
using engine::ui::VerticalWrapMode;

using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The pen's advance, not the inked width, so spaces at the ends count.
double Advance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// The code points of a word, for breaking one that is wider than a line.
std::vector<std::string> CodePoints(std::string_view word) {
  std::vector<std::string> out;
  for (char c : word) {
    // UTF-8 continuation bytes have the top bits 10 and join the byte before them; any other byte
    // starts a new entry. The bytes C3 A9 thus stay together as one.
    if (out.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80) out.emplace_back();
    out.back() += c;
  }
  return out;
}

// The paragraph broken into lines no wider than width: at spaces, and inside a
// word only when the word alone is wider.
void WrapParagraph(cairo_t* cr, std::string_view paragraph, double width,
                   std::vector<std::string>& lines) {
  auto fits = [&](const std::string& candidate) { return Advance(cr, candidate) <= width; };
  std::string line;
  bool open = false;  // line holds the start of a line, perhaps empty
  size_t start = 0;
  // The <= lets an empty paragraph, or the empty word after a trailing space, run once, so a blank
  // line is kept as a line.
  while (start <= paragraph.size()) {
    const size_t space = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string word(paragraph.substr(start, space - start));
    start = space + 1;
    const std::string candidate = open ? line + " " + word : word;
    if (fits(candidate)) {
      line = candidate;
      open = true;
      continue;
    }
    // The word did not fit behind the line, so the line is finished and the word tried alone. With
    // room for six equally wide letters, "aa bbb ccc" becomes "aa bbb" and "ccc".
    if (open) lines.push_back(std::exchange(line, {}));
    open = false;
    if (fits(word)) {
      line = word;
      open = true;
      continue;
    }
    // With room for four, "abcdefghij" becomes "abcd", "efgh" and an open "ij" that the next word
    // may still join. A code point wider than the line is placed anyway, so the loop cannot stall.
    for (const auto& point : CodePoints(word)) {
      if (open && !fits(line + point)) lines.push_back(std::exchange(line, {}));
      line += point;
      open = true;
    }
  }
  if (open) lines.push_back(line);
}

std::vector<std::string> Lines(cairo_t* cr, const Text& text, double width) {
  std::vector<std::string> lines;
  std::string_view rest = text.GetText();
  while (true) {
    const size_t newline = rest.find('\n');
    const std::string_view paragraph = rest.substr(0, newline);
    // Without a positive width nothing could fit and each code point would get a line of its own,
    // so such text is left unwrapped.
    if (text.HorizontalOverflow() == HorizontalWrapMode::Wrap && width > 0)
      WrapParagraph(cr, paragraph, width, lines);
    else
      lines.emplace_back(paragraph);
    if (newline == std::string_view::npos) break;
    rest = rest.substr(newline + 1);
  }
  return lines;
}

// Cairo and fontconfig keep the fonts they loaded until the process ends;
// letting go of them at exit keeps leak checkers quiet.
void ReleaseFontsAtExit() {
  // The static's initializer runs once, so the exit handler is registered once however many texts
  // are painted. Cairo lets go first because its caches can refer to fontconfig's objects.
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

// The text's lines, in cairo's user space of the text's local plane.
void DrawLines(cairo_t* cr, const Text& text, engine::Color colour) {
  cairo_select_font_face(cr, kTextFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, text.FontSize());
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
      cairo_font_options_create(), &cairo_font_options_destroy);
  // Unhinted, so a scaled canvas keeps the text's proportions.
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options.get());
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);

  const engine::Rect rect = text.Rectangle().LocalRect();
  std::vector<std::string> lines = Lines(cr, text, rect.width);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double line_height = font.height * text.LineSpacing();
  const double glyph_height = font.ascent + font.descent;
  if (text.VerticalOverflow() == VerticalWrapMode::Truncate) {
    size_t fitting = 0;
    while (fitting < lines.size() && fitting * line_height + glyph_height <= rect.height + 1e-3)
      ++fitting;
    lines.resize(fitting);
  }
  if (lines.empty()) return;

  const int alignment = static_cast<int>(text.Alignment());
  const int row = alignment / 3,
            column = alignment % 3;  // upper, middle, lower; left, centre, right
  const double block = (lines.size() - 1) * line_height + glyph_height;
  const double top = row == 0   ? rect.YMax()
                     : row == 1 ? rect.YMax() - (rect.height - block) / 2
                                : rect.YMin() + block;
  for (size_t i = 0; i < lines.size(); ++i) {
    const double advance = Advance(cr, lines[i]);
    const double x = column == 0   ? rect.x
                     : column == 1 ? rect.x + (rect.width - advance) / 2
                                   : rect.XMax() - advance;
    const double baseline = top - font.ascent - i * line_height;
    cairo_move_to(cr, x, -baseline);
    cairo_show_text(cr, lines[i].c_str());
  }
}

}  // namespace

void PaintText(Picture& picture, const Text& text, engine::Color colour, const PixelMask* clip) {
  if (text.GetText().empty() || colour.a <= 0) return;
  // Local x and y (upwards) as cairo's user space (x, -y), onto the picture
  // whose rows run downwards.
  const engine::Matrix4x4 world = text.Owner().GetTransform().LocalToWorldMatrix();
  const engine::Vector3 o = world.MultiplyPoint({0, 0, 0});
  const engine::Vector3 ex = world.MultiplyPoint({1, 0, 0}) - o;
  const engine::Vector3 ey = world.MultiplyPoint({0, 1, 0}) - o;
  const double determinant = double(ex.x) * ey.y - double(ex.y) * ey.x;
  if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12) return;

  ReleaseFontsAtExit();
  Context cr(cairo_create(picture.Surface()), &cairo_destroy);
  // Clipped, the glyphs go into a group first, which is then painted through
  // the mask; the group is made and painted in device space.
  if (clip) cairo_push_group(cr.get());
  cairo_save(cr.get());
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, ex.x, -ex.y, -ey.x, ey.y, o.x, picture.Height() - o.y);
  cairo_set_matrix(cr.get(), &matrix);
  DrawLines(cr.get(), text, colour);
  cairo_restore(cr.get());
  if (clip) {
    cairo_pop_group_to_source(cr.get());
    cairo_mask_surface(cr.get(), clip->Surface(), 0, 0);
  }
}

}  // namespace app
