#pragma once
// A canvas group fades and locks a whole subtree: its alpha multiplies the
// alpha of every graphic below it, and clearing interactable or blocksRaycasts
// turns those off for every control or graphic below it. Groups combine down
// the hierarchy (alphas multiply, flags must all be set) up to and including a
// group that ignores its parent groups. Disabled groups count for nothing.

#include "engine/scene_object.h"
#include "engine/settings_fields.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class CanvasGroup : public UIBehaviour {
 public:
  M3_SCENE_SETTINGS(CanvasGroup)

 public:
  template <class V>
  static void Settings(V& v) {
    v("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    v("interactable", &CanvasGroup::interactable_);
    v("blocksRaycasts", &CanvasGroup::blocks_raycasts_);
    v("ignoreParentGroups", &CanvasGroup::ignore_parent_groups_);
  }

  // Clamped to 0..1.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool on) { blocks_raycasts_ = on; }
  bool IgnoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool on) { ignore_parent_groups_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

// What the groups at and above an object make of it.
struct GroupEffect {
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
  friend bool operator==(const GroupEffect&, const GroupEffect&) = default;
};

GroupEffect EffectOfGroups(const SceneObject& object);

}  // namespace engine::ui
