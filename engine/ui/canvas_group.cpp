/*
 * Keeps a group's alpha in range and folds the enabled groups from an object upwards into one
 * combined effect.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>
#include <stdexcept>

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
  if (std::isnan(alpha)) throw std::invalid_argument("a canvas group's alpha must be a number");
  alpha_ = Clamp01(alpha);
}

GroupEffect EffectOfGroups(const SceneObject& object) {
  GroupEffect effect;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (auto& group : o->GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      effect.alpha *= group->Alpha();
      effect.interactable = effect.interactable && group->Interactable();
      effect.blocks_raycasts = effect.blocks_raycasts && group->BlocksRaycasts();
      stop = stop || group->IgnoreParentGroups();
    }
    // Tested only after the object's other groups have been counted, so they still apply. Alphas
    // of 0.5 here and 0.5 on the parent give 0.25, or 0.5 when this group ignores its parents.
    if (stop) break;
  }
  return effect;
}

}  // namespace engine::ui
