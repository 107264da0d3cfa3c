#pragma once
// Keeps where the entry script was when the run ended (read in its quit
// moment, before the Lua manager is destroyed), for the runner's line about
// a run that ended before its Lua started.

#include "engine/component.h"
#include "host/lua_manager.h"

namespace app {

class EntryScriptWatch : public engine::Behaviour {
 public:
  using State = host::LuaManager::EntryScriptState;
  std::string KindName() const override { return "EntryScriptWatch"; }
  State AtTheEnd() const { return state_; }

 protected:
  void OnQuit() override {
    auto manager = host::LuaManager::Instance();
    state_ = manager ? manager->EntryScript() : State::NotRun;
  }

 private:
  State state_ = State::NotRun;
};

}  // namespace app
