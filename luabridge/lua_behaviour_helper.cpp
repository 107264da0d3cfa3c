/*
 * Turns the scene object operations into calls on the object's LuaBehaviourManager. Only adding
 * creates a manager; both lookups leave an object without one as it is.
 */
#include "luabridge/lua_behaviour_helper.h"

#include <stdexcept>

#include "luabridge/lua_behaviour_manager.h"

namespace luabridge {

scripting::LuaTable LuaBehaviourHelper::AddLuaComponent(engine::SceneObject& sceneObject,
                                                        const scripting::LuaTable& luaType) {
  if (sceneObject.IsDestroyed())
    throw std::runtime_error("AddLuaComponent: the scene object \"" + sceneObject.Name() +
                             "\" was destroyed");
  auto manager = sceneObject.GetComponent<LuaBehaviourManager>();
  // Reached only on the first add, so later components join the same manager and its call order.
  if (!manager) manager = sceneObject.AddComponent<LuaBehaviourManager>();
  return manager->AddComponent(luaType);
}

scripting::LuaTable LuaBehaviourHelper::GetLuaComponent(const engine::SceneObject& sceneObject,
                                                        const scripting::LuaTable& luaType) {
  auto manager = sceneObject.GetComponent<LuaBehaviourManager>();
  return manager ? manager->GetComponent(luaType) : scripting::LuaTable();
}

std::optional<std::vector<scripting::LuaTable>> LuaBehaviourHelper::GetLuaComponents(
    const engine::SceneObject& sceneObject) {
  auto manager = sceneObject.GetComponent<LuaBehaviourManager>();
  // An empty list is a different answer: it comes from a manager that holds no components, for
  // instance one whose first AddComponent threw.
  if (!manager) return std::nullopt;
  return manager->GetComponents();
}

}  // namespace luabridge
