/*
 * Keeps one shared list of rectangles awaiting layout and runs their passes. Marking climbs to the
 * topmost affected rectangle and lists it once; RebuildMarked takes the whole list and lays out
 * those still alive. The list holds weak pointers, so a mark keeps no rectangle alive.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ui/layout_group.h"

namespace engine::ui {
namespace {

// Main thread only, as the engine is.
std::vector<std::weak_ptr<UIRectangle>>& Marked() {
  static std::vector<std::weak_ptr<UIRectangle>> marked;
  return marked;
}

Ref<LayoutGroup> ActiveGroup(const SceneObject& object) {
  for (auto& group : object.GetComponents<LayoutGroup>())
    if (group->IsActiveAndEnabled()) return group;
  return nullptr;
}

// A group is added before its children are visited, which gives the parent-first order. An
// inactive object cuts off its whole subtree.
void CollectGroups(const SceneObject& object, std::vector<Ref<LayoutGroup>>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (auto group = ActiveGroup(object)) out.push_back(group);
  for (auto& child : object.Children()) CollectGroups(*child, out);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(UIRectangle& rect) {
  if (rect.IsDestroyed()) return;
  std::vector<Ref<LayoutGroup>> groups;  // parents before children
  CollectGroups(rect.Owner(), groups);
  for (Axis axis : {Axis::Horizontal, Axis::Vertical})
    for (auto& group : groups)
      if (!group->IsDestroyed()) group->SetChildrenAlong(axis);
  for (auto& group : groups) group->NoteLaidOut();
}

void LayoutRebuilder::MarkLayoutForRebuild(UIRectangle& rect) {
  UIRectangle* root = &rect;
  // The climb stops at the first parent without an active group, even if a group sits higher up.
  for (UIRectangle* p = rect.ParentRectangle(); p && ActiveGroup(p->Owner());
       p = p->ParentRectangle())
    root = p;
  auto& marked = Marked();
  std::erase_if(marked, [](const std::weak_ptr<UIRectangle>& w) { return w.expired(); });
  for (auto& w : marked)
    if (w.lock().get() == root) return;
  marked.push_back(std::static_pointer_cast<UIRectangle>(root->shared_from_this()));
}

void LayoutRebuilder::RebuildMarked() {
  // The list is emptied first, so marks made during these passes join a new list for the next call
  // and do not disturb this loop.
  auto marked = std::exchange(Marked(), {});
  for (auto& w : marked)
    if (auto rect = w.lock()) ForceRebuildLayoutImmediate(*rect);
}

size_t LayoutRebuilder::MarkedCount() {
  auto& marked = Marked();
  std::erase_if(marked, [](const std::weak_ptr<UIRectangle>& w) { return w.expired(); });
  return marked.size();
}

}  // namespace engine::ui
