#pragma once
// Base of the UI components that forward one input event to a Lua function.
// Its destroy step clears that function; the Lua manager's shutdown also calls
// ClearLuaEvent on every one in memory, before the Lua environment is disposed.

#include "engine/ui/ui_behaviour.h"
#include "host/module_reloader.h"

namespace host {

class LuaEventHandler : public engine::ui::UIBehaviour {
 public:
  // Drops the Lua function; later events are ignored. Safe to call repeatedly.
  virtual void ClearLuaEvent() = 0;
  // After a module reload: a function the reload replaced is called in its
  // new version from the next event on. Nothing to do for a handler that
  // holds no Lua function.
  virtual void Repoint(const FunctionReplacements& /*replaced*/) {}

 protected:
  // Final so that no derived class can skip the release.
  void OnDestroy() final { ClearLuaEvent(); }
};

}  // namespace host
