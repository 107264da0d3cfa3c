/*
 * Answers how much room a child wants, from its layout element first and its own content second. A
 * child that is itself a group answers through SizeOf, which may ask its own children here in
 * turn, so nested sizes are worked out down the tree.
 */
#include "engine/ui/layout_sizes.h"

#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {
namespace {

template <class T>
Ref<T> ActiveComponent(const SceneObject& object) {
  for (auto& c : object.GetComponents<T>())
    if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

float OwnSize(const UIRectangle& rect, Axis axis, LayoutSize kind) {
  const SceneObject& object = rect.Owner();
  // An active group settles the answer even when it is 0; an image beside it is then not
  // consulted.
  if (auto group = ActiveComponent<LayoutGroup>(object)) return group->SizeOf(axis, kind);
  if (kind == LayoutSize::Preferred)
    if (auto image = ActiveComponent<Image>(object); image && image->GetSprite())
      return image->NativeSize()[static_cast<int>(axis)];
  return 0;
}

}  // namespace

float LayoutSizeOf(const UIRectangle& rect, Axis axis, LayoutSize kind) {
  if (auto element = ActiveComponent<LayoutElement>(rect.Owner())) {
    const int i = static_cast<int>(axis);
    const float set = kind == LayoutSize::Min         ? element->Min(i)
                      : kind == LayoutSize::Preferred ? element->Preferred(i)
                                                      : element->Flexible(i);
    // Each size falls back separately, and 0 counts as set: a preferred size of 50 with a minimum
    // of -1 still takes the minimum from OwnSize.
    if (set >= 0) return set;
  }
  return OwnSize(rect, axis, kind);
}

bool IgnoresLayout(const SceneObject& object) {
  // Walked by hand: layout groups ask every frame, and this allocates nothing.
  for (auto& c : object.Components())
    if (auto element = dynamic_cast<const LayoutElement*>(c.get());
        element && element->IsActiveAndEnabled())
      return element->IgnoreLayout();
  return false;
}

}  // namespace engine::ui
