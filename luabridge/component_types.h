#pragma once
// Component kinds that Lua names by their type table:
//   obj:AddComponent(CS.Engine.BoxCollider), obj:GetComponent(CS.Engine.Camera)
// A kind is registered together with its host type (RegisterComponentType),
// or by a subsystem below the bridge straight into the engine's kinds
// (engine/component_kinds.h) beside its RegisterHostType; its type table is
// recognised by raw identity with the table under CS.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/component_kinds.h"
#include "engine/scene_object.h"
#include "scripting/scripting.h"

namespace luabridge {

using LuaAdding = engine::AddingByName;
using engine::ComponentKind;

// A Lua argument that is the type table of a registered component kind.
struct ComponentType {
  const ComponentKind* kind = nullptr;
};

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
  engine::AddComponentKind(engine::ComponentKindOf<T>(std::string(full_name), adding));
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
