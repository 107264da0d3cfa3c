#include "engine/instantiate.h"

#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings_fields.h"

namespace engine {
namespace {

struct Node {
  Ref<SceneObject> original;
  size_t parent;  // index of the parent's node; the root's own index for the root
};

// The original tree, parents before children, taken before anything is
// created: the copy may go inside the tree it copies.
void Collect(const Ref<SceneObject>& object, size_t parent, std::vector<Node>& out) {
  const size_t index = out.size();
  out.push_back({object, parent});
  for (const auto& child : object->Children())
    if (!child->IsDestroyed()) Collect(child, index, out);
}

void CopyComponent(const Component& original, SceneObject& target, ReferenceMap& map) {
  auto copy = original.CopyOnto(target);
  if (!copy) return;
  if (typeid(*copy) != typeid(original)) {
    Log::Error("Instantiate left out a " + original.KindName() + " of \"" + target.Name() +
               "\": its kind does not copy itself, only its base kind " + copy->KindName() +
               " does");
    target.OwningEngine().Destroy(*copy);
    return;
  }
  auto* from = dynamic_cast<const Behaviour*>(&original);
  if (auto* to = dynamic_cast<Behaviour*>(copy.get()); from && to) to->SetEnabled(from->Enabled());
  map.copies.emplace(&original, std::move(copy));
}

Ref<SceneObject> CopyOne(const SceneObject& original, const Ref<SceneObject>& parent, bool is_root,
                         ReferenceMap& map) {
  auto components = original.Components();
  auto copy = original.OwningEngine().CreateObject(original.Name(), parent);
  // The root stays inactive while the copy is built, so no component is
  // enabled before its settings and the rest of the tree are in place.
  if (is_root || !original.ActiveSelf()) copy->SetActive(false);
  // Placed before any component is copied: a layout the copy gets later (a
  // UI rectangle) then takes over x and y, and the depth stays the transform's.
  const Transform& from = original.GetTransform();
  Transform& to = copy->GetTransform();
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  to.SetLocalPosition(from.LocalPosition());
  for (const auto& component : components)
    if (!component->IsDestroyed()) CopyComponent(*component, *copy, map);
  map.copies.emplace(&original, copy);
  return copy;
}

}  // namespace

Ref<SceneObject> Instantiate(const SceneObject& original, const Ref<SceneObject>& parent) {
  if (original.IsDestroyed())
    throw std::invalid_argument("cannot copy \"" + original.Name() + "\": it has been destroyed");
  if (parent && parent->IsDestroyed())
    throw std::invalid_argument("cannot copy \"" + original.Name() + "\" under \"" +
                                parent->Name() + "\": it has been destroyed");
  std::vector<Node> nodes;
  Collect(std::static_pointer_cast<SceneObject>(
              std::const_pointer_cast<Object>(original.shared_from_this())),
          0, nodes);
  std::vector<Ref<SceneObject>> copies;
  copies.reserve(nodes.size());
  ReferenceMap map;
  try {
    for (size_t i = 0; i < nodes.size(); ++i)
      copies.push_back(
          CopyOne(*nodes[i].original, i == 0 ? parent : copies[nodes[i].parent], i == 0, map));
    // References inside the tree (a slider's fill, a button's target graphic)
    // point into the copy once the whole copy exists.
    for (auto& [original, copy] : map.copies)
      if (auto* component = dynamic_cast<Component*>(copy.get())) component->RemapReferences(map);
  } catch (...) {
    // A copy that cannot be made whole (a setting refused in it) leaves
    // nothing behind: the part made so far, still inactive, goes.
    if (!copies.empty()) original.OwningEngine().Destroy(*copies.front());
    throw;
  }
  copies.front()->SetActive(original.ActiveSelf());
  return copies.front();
}

}  // namespace engine
