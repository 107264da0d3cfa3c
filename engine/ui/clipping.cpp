#include "engine/ui/clipping.h"

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask_base.h"

namespace engine::ui {
namespace {

// Calls visit for each masking mask on the object; stops at the first false answer.
template <class Visit>
bool EveryMaskOn(const SceneObject& object, Visit&& visit) {
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    auto mask = dynamic_cast<const MaskBase*>(component.get());
    if (mask && mask->IsMasking() && !visit(*mask)) return false;
  }
  return true;
}

}  // namespace

std::vector<const MaskBase*> MasksOn(const SceneObject& object) {
  std::vector<const MaskBase*> out;
  EveryMaskOn(object, [&](const MaskBase& mask) {
    out.push_back(&mask);
    return true;
  });
  return out;
}

const SceneObject* NearestMaskedAncestor(const SceneObject& object) {
  for (const SceneObject* o = object.Parent(); o; o = o->Parent())
    if (!EveryMaskOn(*o, [](const MaskBase&) { return false; })) return o;
  return nullptr;
}

bool MasksLetThrough(const Graphic& graphic, Vector2 screen_point) {
  if (!graphic.IsClippedByMasks()) return true;
  // Walked in place: raycasts run every frame and must not allocate.
  for (const SceneObject* o = graphic.Owner().Parent(); o; o = o->Parent())
    if (!EveryMaskOn(*o, [&](const MaskBase& mask) { return mask.LetsThrough(screen_point); }))
      return false;
  return true;
}

}  // namespace engine::ui
