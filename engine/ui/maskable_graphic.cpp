/*
 * Copies the base graphic's settings and then the maskable flag.
 */
#include "engine/ui/maskable_graphic.h"

namespace engine::ui {

void MaskableGraphic::CopyMaskableSettingsOnto(MaskableGraphic& copy) const {
  CopyGraphicSettingsOnto(copy);
  copy.maskable_ = maskable_;
}

}  // namespace engine::ui
