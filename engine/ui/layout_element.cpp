/*
 * Stores hand-set sizes and marks the owner's rectangle, if it has one, so that the next layout
 * pass reads them.
 */
#include "engine/ui/layout_element.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

void LayoutElement::SetIgnoreLayout(bool on) {
  ignore_layout_ = on;
  MarkLayout();
}

void LayoutElement::Set(float& field, float v) {
  // Tested before the store, so a rejected value leaves the old one.
  if (std::isnan(v)) throw std::invalid_argument("a layout size must be a number");
  field = v;
  MarkLayout();
}

void LayoutElement::MarkLayout() {
  if (IsDestroyed()) return;
  if (auto rect = Owner().GetComponent<UIRectangle>()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace engine::ui
