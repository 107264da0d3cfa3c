#pragma once
// A text label. The headless engine has no font rasterizer, so a text keeps
// what it shows and how (font, style, size, alignment, overflow) without
// building glyphs; its mesh is empty (the runner's snapshot painter draws
// texts itself).

#include <string>

#include "engine/ui/font.h"
#include "engine/ui/maskable_graphic.h"

namespace engine::ui {

// Where lines sit in the rectangle: vertical position, then horizontal.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops lines below the rectangle; Overflow lets them run past it.
enum class VerticalWrapMode { Truncate, Overflow };

constexpr auto EnumNamesOf(TextAlignment) {
  using enum TextAlignment;
  return std::to_array<EnumName<TextAlignment>>({{"UpperLeft", UpperLeft},
                                                 {"UpperCenter", UpperCenter},
                                                 {"UpperRight", UpperRight},
                                                 {"MiddleLeft", MiddleLeft},
                                                 {"MiddleCenter", MiddleCenter},
                                                 {"MiddleRight", MiddleRight},
                                                 {"LowerLeft", LowerLeft},
                                                 {"LowerCenter", LowerCenter},
                                                 {"LowerRight", LowerRight}});
}
constexpr auto EnumNamesOf(HorizontalWrapMode) {
  return std::to_array<EnumName<HorizontalWrapMode>>(
      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
}
constexpr auto EnumNamesOf(VerticalWrapMode) {
  return std::to_array<EnumName<VerticalWrapMode>>(
      {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

class Text : public MaskableGraphic {
 public:
  M3_SCENE_SETTINGS(Text)

 public:
  template <class V>
  static void Settings(V& v) {
    MaskableGraphic::Settings(v);
    v("text", &Text::text_);
    // A member: a file's reader sets references once the whole file is read.
    v("font", &Text::font_);
    v("fontStyle", &Text::style_);
    v("fontSize", &Text::FontSize, &Text::SetFontSize);
    v("alignment", &Text::alignment_);
    v("horizontalOverflow", &Text::horizontal_);
    v("verticalOverflow", &Text::vertical_);
    v("lineSpacing", &Text::line_spacing_);
  }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Throws std::invalid_argument below 1.
  int FontSize() const { return font_size_; }
  void SetFontSize(int size);
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  HorizontalWrapMode HorizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontal_ = mode; }
  VerticalWrapMode VerticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { vertical_ = mode; }
  // Never null: null sets the built-in font.
  const Ref<Font>& GetFont() const { return font_; }
  void SetFont(Ref<Font> font) { font_ = font ? std::move(font) : Font::Builtin(); }
  FontStyle Style() const { return style_; }
  void SetStyle(FontStyle style) { style_ = style; }
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }

  void PopulateMesh(Mesh& mesh) const override { mesh.Clear(); }

 protected:
  // A font set to null is the built-in one, as SetFont makes it.
  void OnSettingsApplied() override;

 private:
  std::string text_;
  Ref<Font> font_ = Font::Builtin();
  FontStyle style_ = FontStyle::Normal;
  int font_size_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
  float line_spacing_ = 1;
};

}  // namespace engine::ui
