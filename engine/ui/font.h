#pragma once
// A font as texts name it. The engine draws every text with its one built-in
// family (kBuiltinFontFamily, the family the runner's snapshot painter
// uses): a font made under another name keeps that name and its size for the
// scripts that read them, and is drawn with the built-in family all the same.

#include <string>

#include "engine/enum_names.h"
#include "engine/object.h"

namespace engine::ui {

inline constexpr const char* kBuiltinFontFamily = "DejaVu Sans";

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

constexpr auto EnumNamesOf(FontStyle) {
  using enum FontStyle;
  return std::to_array<EnumName<FontStyle>>(
      {{"Normal", Normal}, {"Bold", Bold}, {"Italic", Italic}, {"BoldAndItalic", BoldAndItalic}});
}

class Font : public Object {
 public:
  // Throws std::invalid_argument for a size below 1.
  explicit Font(std::string name, int size = 14);

  int FontSize() const { return size_; }

  // The built-in family, one object for the process.
  static const Ref<Font>& Builtin();
  // The built-in family when the name is its own (any letter case); null for
  // every other name: the engine has no other font to find.
  static Ref<Font> Find(const std::string& name);

 private:
  int size_;
};

}  // namespace engine::ui
