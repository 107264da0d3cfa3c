#pragma once
// Component kinds known by their full name (the name scripts use for the
// kind, "Engine.UI.Image", "CodeUpdater"): how to find one on a scene object,
// how to tell one, and how to add one by name. Every subsystem registers the
// kinds of its own components here, once at start-up; the Lua bridge resolves
// the type tables Lua hands it (obj:GetComponent(CS.CodeUpdater)) through it,
// so no subsystem needs the bridge to make its components reachable.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/settings_fields.h"

namespace engine {

enum class AddingByName {
  Allowed,  // added by name with its default constructor
  Refused,  // base kinds, and kinds that have their own way of being added
};

struct ComponentKind {
  std::string full_name;
  Ref<Component> (*get)(const SceneObject&);  // the first live one, or null
  Ref<Component> (*add)(SceneObject&);        // null when refused
  // Whether a component is of the kind; null for a kind an object has at
  // most one of, which `get` then answers alone.
  bool (*is)(const Component&) = nullptr;
  // The kind's own type: a component is written under this kind's name only
  // when it is exactly of it.
  const std::type_info* type = nullptr;
};

// The kind of the components of type T (and of types derived from it).
template <class T>
ComponentKind ComponentKindOf(std::string full_name, AddingByName adding) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentKind kind{std::move(full_name),
                     [](const SceneObject& o) -> Ref<Component> { return o.GetComponent<T>(); },
                     nullptr,
                     [](const Component& c) {
                       if constexpr (std::is_same_v<T, Component>) {
                         return true;
                       } else {
                         return dynamic_cast<const T*>(&c) != nullptr;
                       }
                     },
                     &typeid(T)};
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    if (adding == AddingByName::Allowed)
      kind.add = [](SceneObject& o) -> Ref<Component> { return AddForSettings<T>(o); };
  }
  return kind;
}

// Registers the kind once; a second call with the same name is ignored.
void AddComponentKind(ComponentKind kind);
// Null when no kind has that name.
const ComponentKind* FindComponentKind(std::string_view full_name);
// Every kind registered, by name.
std::vector<const ComponentKind*> AllComponentKinds();
// The kind registered for exactly the component's type; null when none.
const ComponentKind* FindComponentKindOf(const Component& component);

}  // namespace engine
