#pragma once
// Lua exposure of the Lua-facing behaviours, with the engine types they use
// (engine_lua.h). Call once at start-up, before the Lua environment exists:
//   scene objects   obj:AddLuaComponent(Class), obj:GetLuaComponent(Class),
//                   obj:GetLuaComponents(); also CS.LuaBehaviourHelper.X(obj, ...)
//   CS.LuaBehaviourManager   AddComponent, GetComponent, GetComponents,
//                            UIDestroy, LuaDispose (a behaviour)
//   CS.RaycastWithHit        Raycast(ray): the hit record, empty on a miss

namespace luabridge {

void RegisterLuaTypes();

}  // namespace luabridge
