#pragma once
// Lua functions handed to the engine's notifications and operations (scene
// loads, completion callbacks), held so the Lua manager's shutdown lets go of
// them before the environment is disposed. One keeper per engine, on a
// detached object of its own.

#include <memory>
#include <vector>

#include "engine/async_operation.h"
#include "engine/scene_directory.h"
#include "host/disposable_behaviour.h"

namespace engine {
class Engine;
}

namespace luabridge {

class LuaEngineCallbacks : public host::DisposableBehaviour {
 public:
  using SceneListenerToken = engine::ListenerList<engine::Scene, engine::SceneLoadMode>::Token;

  static LuaEngineCallbacks& Of(engine::Engine& engine);

  // An operation whose completion callback came from Lua.
  void KeepOperation(const std::shared_ptr<engine::AsyncOperation>& operation);
  // A scene-loaded listener from Lua; removed from the engine at release.
  void KeepSceneListener(SceneListenerToken token) { scene_listeners_.push_back(token); }
  void ForgetSceneListener(SceneListenerToken token) { std::erase(scene_listeners_, token); }
  void ForgetSceneListeners() { scene_listeners_.clear(); }

  void LuaDispose() override;

 private:
  std::vector<std::weak_ptr<engine::AsyncOperation>> operations_;
  std::vector<SceneListenerToken> scene_listeners_;
};

}  // namespace luabridge
