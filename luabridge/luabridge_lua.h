#pragma once
// Lua exposure of the Lua-facing behaviours, with the engine types they use
// (every registration of engine_lua.h). Call once at start-up, before the Lua
// environment exists:
//   scene objects   obj:AddLuaComponent(Class), obj:GetLuaComponent(Class),
//                   obj:GetLuaComponents(); also CS.LuaBehaviourHelper.X(obj, ...)
//   CS.LuaBehaviourManager   AddComponent, GetComponent, GetComponents,
//                            UIDestroy, LuaDispose (a behaviour)
//   CS.RaycastWithHit        Raycast(ray): the hit record, empty on a miss
//   the UI event forwarding  CS.LuaPointerClickHandler and the other 16,
//                            CS.LuaCanvasRaycastFilter, CS.TestInputModule
//                            (event_forwarding_lua.h)

namespace luabridge {

void RegisterLuaTypes();

}  // namespace luabridge
