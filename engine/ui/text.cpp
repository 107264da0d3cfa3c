#include "engine/ui/text.h"

#include <stdexcept>

namespace engine::ui {

Ref<Component> Text::CopyOnto(SceneObject& target) const {
  auto copy = target.AddComponent<Text>();
  copy->text_ = text_;
  copy->font_ = font_;
  copy->style_ = style_;
  copy->font_size_ = font_size_;
  copy->alignment_ = alignment_;
  copy->horizontal_ = horizontal_;
  copy->vertical_ = vertical_;
  copy->line_spacing_ = line_spacing_;
  CopyMaskableSettingsOnto(*copy);
  return copy;
}

void Text::SetFontSize(int size) {
  if (size < 1) throw std::invalid_argument("a font size must be at least 1");
  font_size_ = size;
}

}  // namespace engine::ui
