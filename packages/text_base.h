#pragma once
// The text renderer's UI text: a graphic that shows a text in a font asset,
// with a size, colour or four-corner gradient, alignment, word wrapping and
// an overflow mode. The headless engine builds no glyphs, so its mesh stays
// empty; the preferred size is estimated by text_measure.h.

#include <memory>
#include <string>

#include "engine/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "packages/color_gradient.h"
#include "packages/font_asset.h"

namespace packages {

// What happens to text that does not fit the rectangle. The headless engine
// draws no text, so the mode is kept for the game and changes no size.
enum class OverflowMode { Overflow, Ellipsis, Masking, Truncate, ScrollRect, Page, Linked };

constexpr auto EnumNamesOf(OverflowMode) {
  using O = OverflowMode;
  return std::to_array<engine::EnumName<O>>({{"Overflow", O::Overflow},
                                             {"Ellipsis", O::Ellipsis},
                                             {"Masking", O::Masking},
                                             {"Truncate", O::Truncate},
                                             {"ScrollRect", O::ScrollRect},
                                             {"Page", O::Page},
                                             {"Linked", O::Linked}});
}

class TextBase : public engine::ui::Graphic {
  M3_SCENE_SETTINGS(TextBase)

 public:
  // The font is not among them: font assets are found by family, not as
  // engine objects files name, so a copy or a file has the default font.
  template <class V>
  static void Settings(V& v) {
    Graphic::Settings(v);
    v("text", &TextBase::text_);
    v("fontSize", &TextBase::FontSize, &TextBase::SetFontSize);
    v("alignment", &TextBase::alignment_);
    v("enableWordWrapping", &TextBase::word_wrapping_);
    v("overflowMode", &TextBase::overflow_);
    v("richText", &TextBase::rich_text_);
    v("colorGradient", &TextBase::gradient_);
    v("enableVertexGradient", &TextBase::vertex_gradient_);
  }

  TextBase();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // The format with each "{0}" (or "{0:N}", N decimals) replaced by the number.
  void SetFormattedText(const std::string& format, double number);

  float FontSize() const { return font_size_; }
  // Throws std::invalid_argument when not a finite number above 0.
  void SetFontSize(float size);
  engine::ui::TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(engine::ui::TextAlignment alignment) { alignment_ = alignment; }
  // Never null: nil sets the default font asset.
  const std::shared_ptr<FontAsset>& Font() const { return font_; }
  void SetFont(std::shared_ptr<FontAsset> font);
  bool WordWrapping() const { return word_wrapping_; }
  void SetWordWrapping(bool on) { word_wrapping_ = on; }
  OverflowMode Overflow() const { return overflow_; }
  void SetOverflow(OverflowMode mode) { overflow_ = mode; }
  bool RichText() const { return rich_text_; }
  void SetRichText(bool on) { rich_text_ = on; }
  const ColorGradient& Gradient() const { return gradient_; }
  void SetGradient(const ColorGradient& gradient) { gradient_ = gradient; }
  bool VertexGradient() const { return vertex_gradient_; }
  void SetVertexGradient(bool on) { vertex_gradient_ = on; }

  // The width of the text on its own lines, unwrapped.
  float PreferredWidth() const;
  // The height of its lines, wrapped at the rectangle's width when word
  // wrapping is on.
  float PreferredHeight() const;

  // Builds the mesh now instead of when the canvas next asks.
  void ForceMeshUpdate();

  void PopulateMesh(engine::Mesh& mesh) const override;

 private:
  std::string text_;
  float font_size_ = 36;
  engine::ui::TextAlignment alignment_ = engine::ui::TextAlignment::UpperLeft;
  std::shared_ptr<FontAsset> font_;
  bool word_wrapping_ = true;
  OverflowMode overflow_ = OverflowMode::Overflow;
  bool rich_text_ = true;
  ColorGradient gradient_;
  bool vertex_gradient_ = false;
};

}  // namespace packages
