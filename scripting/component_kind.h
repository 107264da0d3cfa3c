#pragma once
// A component kind that Lua names by its type table
// (obj:AddComponent(CS.Skeletal.SkeletonAnimation), obj:GetComponent(...)),
// described on the engine and binding layers alone. A library below the Lua
// bridge describes its kinds with it and hands them to the bridge's registry
// (luabridge/component_types.h, luabridge::AddComponentKind), which also
// keeps the bridge's own.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace scripting {

struct ComponentKind {
  std::string full_name;
  std::shared_ptr<engine::Component> (*get)(const engine::SceneObject&);
  std::shared_ptr<engine::Component> (*add)(engine::SceneObject&);  // null when refused
  // Whether a component is of the kind; null for a kind an object has at
  // most one of, which `get` then answers alone.
  bool (*is)(const engine::Component&) = nullptr;
};

// Where a library's registration hands its kinds.
using ComponentKindSink = void (*)(ComponentKind);

// The kind of T: its components and those of kinds derived from it. Lua may
// add one (with T's default constructor) when `addable` and T can be made so.
template <class T>
ComponentKind ComponentKindOf(std::string full_name, bool addable) {
  static_assert(std::is_base_of_v<engine::Component, T>);
  ComponentKind kind{std::move(full_name),
                     [](const engine::SceneObject& o) -> std::shared_ptr<engine::Component> {
                       return o.GetComponent<T>();
                     },
                     nullptr,
                     [](const engine::Component& c) {
                       if constexpr (std::is_same_v<T, engine::Component>) {
                         return true;
                       } else {
                         return dynamic_cast<const T*>(&c) != nullptr;
                       }
                     }};
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    if (addable)
      kind.add = [](engine::SceneObject& o) -> std::shared_ptr<engine::Component> {
        return o.AddComponent<T>();
      };
  }
  return kind;
}

}  // namespace scripting
