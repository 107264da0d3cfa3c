/*
 * Rejects font sizes below 1 and replaces a null font with the built-in one after settings are
 * applied.
 */
#include "engine/ui/text.h"

#include <stdexcept>

namespace engine::ui {

void Text::SetFontSize(int size) {
  if (size < 1) throw std::invalid_argument("a font size must be at least 1");
  font_size_ = size;
}

void Text::OnSettingsApplied() {
  if (!font_) font_ = Font::Builtin();
  MaskableGraphic::OnSettingsApplied();
}

}  // namespace engine::ui
