#include "engine/ui/layout_element.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

Ref<Component> LayoutElement::CopyOnto(SceneObject& target) const {
  auto copy = target.AddComponent<LayoutElement>();
  copy->ignore_layout_ = ignore_layout_;
  for (int axis : {0, 1}) {
    copy->min_[axis] = min_[axis];
    copy->preferred_[axis] = preferred_[axis];
    copy->flexible_[axis] = flexible_[axis];
  }
  return copy;
}

void LayoutElement::SetIgnoreLayout(bool on) {
  ignore_layout_ = on;
  MarkLayout();
}

void LayoutElement::Set(float& field, float v) {
  if (std::isnan(v)) throw std::invalid_argument("a layout size must be a number");
  field = v;
  MarkLayout();
}

void LayoutElement::MarkLayout() {
  if (IsDestroyed()) return;
  if (auto rect = Owner().GetComponent<UIRectangle>()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace engine::ui
