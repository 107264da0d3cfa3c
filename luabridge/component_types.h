#pragma once
// Component kinds that Lua names by their type table:
//   obj:AddComponent(CS.Engine.BoxCollider), obj:GetComponent(CS.Engine.Camera)
// A kind is registered together with its host type (RegisterComponentType);
// its type table is recognised by raw identity with the table under CS.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "scripting/component_kind.h"
#include "scripting/scripting.h"

namespace luabridge {

enum class LuaAdding {
  Allowed,  // obj:AddComponent(type) makes one with its default constructor
  Refused,  // base kinds, and kinds that have their own way of being added
};

// Kinds come from the bridge's registrations and from libraries below it
// (scripting/component_kind.h).
using ComponentKind = scripting::ComponentKind;

// A Lua argument that is the type table of a registered component kind.
struct ComponentType {
  const ComponentKind* kind = nullptr;
};

// Null when no kind has that name.
const ComponentKind* FindComponentKind(std::string_view full_name);
// Registers the kind once; a second call with the same name is ignored.
void AddComponentKind(ComponentKind kind);

// The kind of the type table at idx, or null. Uses only raw accesses.
const ComponentKind* KindOfTypeTable(lua_State* L, int idx);

// The first live component of the kind; null when none.
std::shared_ptr<engine::Component> GetComponentOfType(const engine::SceneObject& object,
                                                      ComponentType type);
// Every live component of the kind on the object, in the order added.
std::vector<std::shared_ptr<engine::Component>> GetComponentsOfType(
    const engine::SceneObject& object, ComponentType type);
// Throws for a refused kind and for a destroyed object.
std::shared_ptr<engine::Component> AddComponentOfType(engine::SceneObject& object,
                                                      ComponentType type);

// RegisterHostType<T> plus the component kind of the same name.
template <class T, class Define>
void RegisterComponentType(std::string_view full_name, LuaAdding adding, Define&& define) {
  static_assert(std::is_base_of_v<engine::Component, T>);
  scripting::RegisterHostType<T>(full_name, std::forward<Define>(define));
  AddComponentKind(
      scripting::ComponentKindOf<T>(std::string(full_name), adding == LuaAdding::Allowed));
}

}  // namespace luabridge

template <>
struct scripting::Convert<luabridge::ComponentType> {
  static bool Fits(lua_State* L, int idx) { return luabridge::KindOfTypeTable(L, idx) != nullptr; }
  static luabridge::ComponentType Get(lua_State* L, int idx) {
    return {luabridge::KindOfTypeTable(L, idx)};
  }
  static std::string Name() { return "component type"; }
};
