/*
 * Keeps the text settings and works sizes out from them on request, caching nothing. Its setters
 * ensure a font that is never null and a font size that is finite and above 0.
 */
#include "packages/text_base.h"

#include <cmath>
#include <stdexcept>

#include "packages/text_format.h"
#include "packages/text_measure.h"

namespace packages {

TextBase::TextBase() : font_(FontAsset::Default()) {}

void TextBase::SetText(std::string text) {
  text_ = std::move(text);
}

void TextBase::SetFormattedText(const std::string& format, double number) {
  text_ = FormatWithNumber(format, number);
}

void TextBase::SetFontSize(float size) {
  // NaN compares false with 0, so only the isfinite test stops it.
  if (!std::isfinite(size) || size <= 0)
    throw std::invalid_argument("a font size must be a number above 0");
  font_size_ = size;
}

void TextBase::SetFont(std::shared_ptr<FontAsset> font) {
  font_ = font ? std::move(font) : FontAsset::Default();
}

float TextBase::PreferredWidth() const {
  return MeasureText(text_, {.font_size = font_size_, .rich_text = rich_text_}).width;
}

float TextBase::PreferredHeight() const {
  // At size 36, "ab cd" is 90 wide; a rectangle 60 wide gives two lines, 86.4 high.
  return MeasureText(text_, {.font_size = font_size_,
                             .rich_text = rich_text_,
                             .word_wrap = word_wrapping_,
                             .wrap_width = Rectangle().LocalRect().width})
      .height;
}

void TextBase::ForceMeshUpdate() {
  RebuildMesh();
}

void TextBase::PopulateMesh(engine::Mesh& mesh) const {
  mesh.Clear();  // no glyphs without a rasterizer
}

}  // namespace packages
