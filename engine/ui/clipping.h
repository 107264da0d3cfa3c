#pragma once
// Which masks clip a graphic (mask_base.h): the masking masks on the objects
// strictly above it, for a graphic that is clipped by masks at all.

#include <vector>

#include "engine/math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Graphic;
class MaskBase;

// The masking masks on the object itself, in component order.
std::vector<const MaskBase*> MasksOn(const SceneObject& object);
// The nearest object strictly above object with a masking mask; null when none.
const SceneObject* NearestMaskedAncestor(const SceneObject& object);
// Whether every mask clipping the graphic lets the screen point through;
// true for a graphic that ignores masks.
bool MasksLetThrough(const Graphic& graphic, Vector2 screen_point);

}  // namespace engine::ui
