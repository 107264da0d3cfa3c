/*
 * Turns module names from scene files into Lua components, and Lua components back into module
 * names. Prepare lets a failed require reach its caller, while Place logs its failures, because
 * its work may run later from the main-thread queue. The Lua environment is looked up through the
 * manager at each use, so no Lua reference is held here between calls.
 */
#include "luabridge/lua_scene_components.h"

#include <lua.hpp>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "host/lua_manager.h"
#include "luabridge/lua_behaviour_helper.h"
#include "luabridge/lua_behaviour_manager.h"

namespace luabridge {
namespace {

scripting::LuaEnvironment& Environment() {
  auto manager = host::LuaManager::Instance();
  scripting::LuaEnvironment* env = manager ? manager->LuaEnvironment() : nullptr;
  if (env == nullptr) throw std::runtime_error("there is no Lua environment to require it in");
  return *env;
}

// The module's table, as require gives it.
scripting::LuaTable RequireClass(const std::string& module) {
  auto require = Environment().GetFunction<scripting::LuaTable(std::string)>("require");
  if (!require) throw std::runtime_error("require is not there");
  scripting::LuaTable table = require(module);
  if (!table) throw std::runtime_error("the module " + module + " does not return a table");
  return table;
}

// Holds the object weakly because the call may repeat from the queue: an object gone or destroyed
// meanwhile ends the waiting without a message.
void PlaceWhenReady(const std::weak_ptr<engine::SceneObject>& weak, const std::string& module) {
  auto object = weak.lock();
  if (!object || object->IsDestroyed()) return;
  auto manager = host::LuaManager::Instance();
  using State = host::LuaManager::EntryScriptState;
  // A missing manager counts as NotRun, so placing waits instead of failing.
  const State state = manager ? manager->EntryScript() : State::NotRun;
  if (state == State::Failed) {
    engine::Log::Error("scene file: the Lua component " + module + " of \"" + object->Name() +
                       "\" is not added: the entry script failed");
    return;
  }
  if (state != State::Ran) {
    // CreateLuaComponent is read when the entry script has finished.
    object->OwningEngine().Queue()->Post([weak, module] { PlaceWhenReady(weak, module); });
    return;
  }
  // A queued run has no scene reader above it to take an exception, so a failing module costs only
  // its own component and a log line.
  try {
    LuaBehaviourHelper::AddLuaComponent(*object, RequireClass(module));
  } catch (const std::exception& e) {
    engine::Log::Error("scene file: the Lua component " + module + " of \"" + object->Name() +
                       "\": " + e.what());
  }
}

}  // namespace

void LuaSceneComponents::Prepare(const std::string& module) {
  RequireClass(module);
}

void LuaSceneComponents::Place(engine::SceneObject& object, const std::string& module) {
  PlaceWhenReady(std::static_pointer_cast<engine::SceneObject>(object.shared_from_this()), module);
}

std::optional<std::vector<std::string>> LuaSceneComponents::ModulesOf(
    const engine::Component& component) const {
  // No value means the component is not a Lua manager; an empty list means it is one, but has no
  // module to name.
  auto* manager = dynamic_cast<const LuaBehaviourManager*>(&component);
  if (manager == nullptr) return std::nullopt;
  std::vector<std::string> modules;
  auto lua = host::LuaManager::Instance();
  scripting::LuaEnvironment* env = lua ? lua->LuaEnvironment() : nullptr;
  if (env == nullptr) return modules;
  lua_State* L = env->State();
  const int top = lua_gettop(L);
  for (const auto& info : manager->BehaviourInfos()) {
    if (!info.LuaType) continue;
    std::string found;
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushnil(L);
    // lua_next needs the previous key on top, so only the value is popped. The key's type is
    // tested before lua_tostring, which would turn a number key into a string in place and upset
    // the traversal. The search runs to the end: a table loaded under two names gets whichever is
    // visited last.
    while (lua_next(L, -2) != 0) {
      if (lua_type(L, -2) == LUA_TSTRING && lua_topointer(L, -1) == info.LuaType.Identity())
        found = lua_tostring(L, -2);
      lua_pop(L, 1);
    }
    // Drops the loaded table, so the next round starts at the same stack height.
    lua_settop(L, top);
    if (found.empty())
      engine::Log::Line("scene file: left out a Lua component of \"" + manager->Owner().Name() +
                        "\": its table is no module's (a file places Lua components by module)");
    else
      modules.push_back(std::move(found));
  }
  return modules;
}

void UseLuaSceneComponents() {
  // Static, so the pointer handed to the engine outlives this call.
  static LuaSceneComponents components;
  engine::SetScriptedComponents(&components);
}

}  // namespace luabridge
