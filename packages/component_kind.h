#pragma once
// A component kind that Lua may name by its type table, described without the
// Lua bridge: the app hands these to the bridge's component registry (see
// packages_lua.h), so this library stays on the engine and scripting layers.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace packages {

struct ComponentKind {
  std::string full_name;
  std::shared_ptr<engine::Component> (*get)(const engine::SceneObject&);
  std::shared_ptr<engine::Component> (*add)(engine::SceneObject&);  // null: Lua cannot add it
};

template <class T>
ComponentKind KindOf(std::string full_name) {
  static_assert(std::is_base_of_v<engine::Component, T> && std::is_default_constructible_v<T>);
  return {std::move(full_name),
          [](const engine::SceneObject& o) -> std::shared_ptr<engine::Component> {
            return o.GetComponent<T>();
          },
          [](engine::SceneObject& o) -> std::shared_ptr<engine::Component> {
            return o.AddComponent<T>();
          }};
}

}  // namespace packages
