#include "engine/ui/mask.h"

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

Graphic* Mask::MaskGraphic() const {
  auto graphic = Owner().GetComponent<Graphic>();
  return graphic && graphic->IsActiveAndEnabled() ? graphic.get() : nullptr;
}

bool Mask::IsMasking() const {
  return MaskBase::IsMasking() && MaskGraphic() != nullptr;
}

bool Mask::LetsThrough(Vector2 screen_point) const {
  return Rectangle().ContainsScreenPoint(screen_point);
}

}  // namespace engine::ui
