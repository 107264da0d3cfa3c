/*
 * Keeps a module reloader matched to the current Lua environment and source folder, polls it each
 * frame, and hands the functions it replaced to the Lua components and then to the manager.
 */
#include "app/module_watch.h"

#include "engine/scene_object.h"
#include "host/lua_manager.h"
#include "luabridge/lua_behaviour_manager.h"

namespace app {

ModuleWatch::ModuleWatch() = default;
ModuleWatch::~ModuleWatch() = default;

void ModuleWatch::OnFrame() {
  auto manager = host::LuaManager::Instance();
  auto source = host::LuaManager::SourceFolder();
  scripting::LuaEnvironment* env = manager ? manager->LuaEnvironment() : nullptr;
  // A disabled manager has shut the Lua world down: nothing reaches Lua.
  if (!source || env == nullptr || env->IsDisposed() || !manager->IsActiveAndEnabled()) {
    reloader_.reset();
    source_.reset();
    environment_ = nullptr;
    return;
  }
  // The stored environment pointer is only compared, not dereferenced; a different environment or
  // folder gets a fresh reloader.
  if (!reloader_ || environment_ != env || source_ != source) {
    reloader_ = std::make_unique<host::ModuleReloader>(*env, *source);
    source_ = std::move(source);
    environment_ = env;
  }
  const auto outcome = reloader_->Poll();
  if (outcome.replaced.Empty()) return;
  luabridge::LuaBehaviourManager::RepointAll(Owner().OwningEngine(), outcome.replaced);
  manager->Repoint(outcome.replaced);
}

}  // namespace app
