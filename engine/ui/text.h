#pragma once
// A text label. The headless engine has no font rasterizer, so a text keeps
// what it shows and how (size, alignment, overflow) without building glyphs;
// its mesh is empty.

#include <string>

#include "engine/ui/graphic.h"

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

class Text : public Graphic, public CopyableComponent {
 public:
  void CopyOnto(SceneObject& target) const override;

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
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }

  void PopulateMesh(Mesh& mesh) const override { mesh.Clear(); }

 private:
  std::string text_;
  int font_size_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
  float line_spacing_ = 1;
};

}  // namespace engine::ui
