/*
 * Finds or creates an engine's keeper of Lua callbacks and, on disposal, detaches them from
 * pending operations and the scene-loaded event.
 */
#include "luabridge/lua_engine_callbacks.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace luabridge {

LuaEngineCallbacks& LuaEngineCallbacks::Of(engine::Engine& engine) {
  auto kept = engine.FindAllComponents<LuaEngineCallbacks>();
  if (!kept.empty()) return *kept.front();
  return *engine.CreateDetachedObject("Lua Engine Callbacks")->AddComponent<LuaEngineCallbacks>();
}

void LuaEngineCallbacks::KeepOperation(const std::shared_ptr<engine::AsyncOperation>& operation) {
  // Entries whose operation is gone or has no completion callback left are dropped first, since
  // disposal would have nothing to clear there.
  std::erase_if(operations_, [](const std::weak_ptr<engine::AsyncOperation>& weak) {
    auto op = weak.lock();
    return !op || !op->CompletedCallback();
  });
  operations_.push_back(operation);
}

void LuaEngineCallbacks::LuaDispose() {
  for (auto& weak : operations_)
    if (auto op = weak.lock()) op->SetCompleted(nullptr);
  operations_.clear();
  // Listeners are reached through the owner's engine; without an owner the tokens are simply
  // forgotten.
  if (!scene_listeners_.empty() && HasOwner()) {
    auto& loaded = Owner().OwningEngine().Scenes().SceneLoaded();
    for (auto token : scene_listeners_) loaded.RemoveListener(token);
  }
  scene_listeners_.clear();
}

}  // namespace luabridge
