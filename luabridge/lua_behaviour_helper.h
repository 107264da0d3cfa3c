#pragma once
// LuaBehaviourHelper: the Lua components of a scene object, through its one
// LuaBehaviourManager. Lua sees the three operations as members of every
// scene object (obj:AddLuaComponent(Class)).

#include <optional>
#include <vector>

#include "engine/scene_object.h"
#include "scripting/lua_table.h"

namespace luabridge {

class LuaBehaviourHelper {
 public:
  // Adds a manager when the object has no live one, then the manager's
  // AddComponent. Throws for a destroyed object.
  static scripting::LuaTable AddLuaComponent(engine::SceneObject& sceneObject,
                                             const scripting::LuaTable& luaType);
  // Empty when the object has no manager (none is added) or no such component.
  static scripting::LuaTable GetLuaComponent(const engine::SceneObject& sceneObject,
                                             const scripting::LuaTable& luaType);
  // Nothing (not an empty list) when the object has no manager.
  static std::optional<std::vector<scripting::LuaTable>> GetLuaComponents(
      const engine::SceneObject& sceneObject);
};

}  // namespace luabridge
