#pragma once
// The sizes a layout group reads from each child: the least it may get
// (minimum), what it asks for (preferred), and its share of the space left
// over (flexible). They come from the child's own active layout group, else
// from an image with a sprite (its native size as preferred); every size an
// active layout element on the child sets replaces its counterpart. Anything
// else has all three at 0.

#include "engine/scene_object.h"
#include "engine/ui/ui_rectangle.h"

namespace engine::ui {

enum class LayoutSize { Min, Preferred, Flexible };

float LayoutSizeOf(const UIRectangle& rect, Axis axis, LayoutSize kind);

// Whether an active layout element on the object takes it out of layout.
bool IgnoresLayout(const SceneObject& object);

}  // namespace engine::ui
