/*
 * Describes to the scripting layer what Lua can reach: the engine's types first, then the Lua
 * behaviour manager, the scene object extensions and the raycast class. It runs no Lua itself; the
 * calls only record names and the C++ functions behind them.
 */
#include "luabridge/luabridge_lua.h"

#include "luabridge/component_types.h"
#include "luabridge/engine_lua.h"
#include "luabridge/event_forwarding_lua.h"
#include "luabridge/lua_behaviour_helper.h"
#include "luabridge/lua_behaviour_manager.h"
#include "luabridge/raycast_with_hit.h"
#include "scripting/scripting.h"

namespace luabridge {

void RegisterUIToolkitLuaTypes() {
  RegisterEngineUIGraphicsLuaTypes();
  RegisterEngineUIControlsLuaTypes();
  RegisterEngineUILayoutLuaTypes();
}

void RegisterLuaTypes() {
  RegisterEngineValueLuaTypes();
  RegisterEngineCoreLuaTypes();
  RegisterEnginePhysicsLuaTypes();
  RegisterEngineAssetsLuaTypes();
  RegisterEngineRenderLuaTypes();
  RegisterEngineAudioAnimationLuaTypes();
  RegisterUIToolkitLuaTypes();
  RegisterEngineEventsLuaTypes();
  RegisterEngineSceneDataLuaTypes();
  RegisterEventForwardingLuaTypes();

  // Added only through AddLuaComponent, which keeps it one per object.
  RegisterComponentType<LuaBehaviourManager>(
      "LuaBehaviourManager", LuaAdding::Refused, [](auto& t) {
        t.template Base<engine::Behaviour>();
        t.Method("AddComponent", &LuaBehaviourManager::AddComponent)
            .Named({"luaType"})
            .ReturnsInstanceOf(1);
        t.Method("GetComponent", &LuaBehaviourManager::GetComponent)
            .Named({"luaType"})
            .ReturnsInstanceOf(1);
        t.Method("GetComponents", &LuaBehaviourManager::GetComponents);
        // With these two exposed, a script can start the teardown itself, so both may run while a
        // Lua function is still on the stack.
        t.Method("UIDestroy", &LuaBehaviourManager::UIDestroy);
        t.Method("LuaDispose", &LuaBehaviourManager::LuaDispose);
      });

  // These functions take the scene object as their first parameter, which Lua supplies through the
  // colon call. The name lists cover only what follows it, hence the empty one for
  // GetLuaComponents.
  scripting::RegisterExtensions<engine::SceneObject>("LuaBehaviourHelper", [](auto& t) {
    t.Method("AddLuaComponent", &LuaBehaviourHelper::AddLuaComponent)
        .Named({"luaType"})
        .ReturnsInstanceOf(1);
    t.Method("GetLuaComponent", &LuaBehaviourHelper::GetLuaComponent)
        .Named({"luaType"})
        .ReturnsInstanceOf(1);
    t.Method("GetLuaComponents", &LuaBehaviourHelper::GetLuaComponents).Named({});
  });

  // A miss still returns a record, so scripts must test its collider rather than the result for
  // nil.
  scripting::RegisterStaticClass("RaycastWithHit", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Raycast", &RaycastWithHit::Raycast).Named({"ray"});
  });
}

}  // namespace luabridge
