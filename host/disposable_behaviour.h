#pragma once
// Base of components that hold references into the Lua state. Its destroy
// step lets go of them, so no reference outlives the component; the Lua
// manager's shutdown also calls LuaDispose on every one in memory, before the
// Lua environment is disposed.

#include "engine/component.h"

namespace host {

class DisposableBehaviour : public engine::Behaviour {
 public:
  // Lets go of every reference into Lua, after any last calls into Lua. Must
  // be safe to call more than once.
  virtual void LuaDispose() = 0;

 protected:
  // Final so that no derived class can skip the release.
  void OnDestroy() final { LuaDispose(); }
};

}  // namespace host
