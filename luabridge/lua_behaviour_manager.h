#pragma once
// LuaBehaviourManager: the one component on a scene object that carries its
// Lua components. Each Lua component is a behaviour table built by the Lua
// global "CreateLuaComponent"; the manager forwards the engine's moments to
// the functions that table defined when it was added:
//
//   start (once per manager)  "Start"        every frame     "Update"
//   enabled                   "OnEnable"     late frame      "LateUpdate"
//   disabled                  "OnDisable"    UIDestroy()     "OnUIDestroy" (at most once)
//   destroyed or LuaDispose   "OnDestroy", then every reference is let go
//
// Each function is called with its behaviour table, in the order the
// components were added. The seven keys are read once, when a component is
// added, with ordinary indexing (so functions inherited through __index are
// found); later changes to the table do not change what is called (only a
// module reload repoints them, see Repoint). The first Lua error ends a
// dispatch: in an engine moment it goes to the engine's log, in UIDestroy or
// LuaDispose it reaches the caller.
//
// "Start" reaches the components there at the start moment, each once. When
// one of them fails, the ones after it start at the beginning of the next
// frame's per-frame moment (again until one fails); the failing one is not
// called again, and components added after the start moment never start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/disposable_behaviour.h"
#include "host/module_reloader.h"
#include "luabridge/behaviour_call_lists.h"
#include "luabridge/behaviour_keys.h"
#include "scripting/lua_table.h"

namespace engine {
class Engine;
}

namespace luabridge {

class LuaBehaviourManager : public host::DisposableBehaviour {
 public:
  // One Lua component. Its references keep their Lua values alive until
  // Clear (which LuaDispose runs).
  struct LuaBehaviourInfo {
    scripting::LuaTable LuaType;
    scripting::LuaTable Behaviour;
    BehaviourFunction Update;
    BehaviourFunction LateUpdate;
    BehaviourFunction OnEnable;
    BehaviourFunction OnDisable;
    BehaviourFunction OnDestroy;
    BehaviourFunction OnUIDestroy;
    BehaviourFunction Start;

    BehaviourFunction& Function(BehaviourKey key);
    const BehaviourFunction& Function(BehaviourKey key) const;
    // Sets all nine references to null.
    void Clear();
  };

  // Builds the behaviour with the Lua manager's CreateLuaComponent (this
  // manager's scene object, luaType), reads its seven keys and appends the
  // component. Throws, recording nothing, when there is no Lua manager or no
  // CreateLuaComponent, when it returns nil, when a key holds something
  // other than a function or nil, when luaType is nil, and on a destroyed
  // manager.
  scripting::LuaTable AddComponent(const scripting::LuaTable& luaType);
  // The behaviour of the first component added with this very table (raw
  // identity); empty when none.
  scripting::LuaTable GetComponent(const scripting::LuaTable& luaType) const;
  // Every component's behaviour in order; a disposed one gives an empty entry.
  std::vector<scripting::LuaTable> GetComponents() const;

  // Dispatches "OnUIDestroy" the first time only; the flag is set before any
  // call.
  void UIDestroy();
  // Dispatches "OnDestroy", then clears every component (entries stay). When
  // an "OnDestroy" fails nothing is cleared. A second call calls nothing.
  void LuaDispose() override;

  // After a module reload: the functions of every component that the reload
  // replaced (in their class tables) are called in their new versions from
  // the next dispatch on. Functions a class gained or lost are not picked up
  // (the seven keys are read when a component is added).
  void Repoint(const host::FunctionReplacements& replaced);
  // Repoint on every manager and every UI event handler in memory, active or
  // not.
  static void RepointAll(engine::Engine& engine, const host::FunctionReplacements& replaced);

  const std::vector<LuaBehaviourInfo>& BehaviourInfos() const { return _behaviourInfos; }

  // The engine names a behaviour in every moment it runs; a fixed name spares
  // it reading the type name each frame, for each of these many components.
  std::string KindName() const override { return "LuaBehaviourManager"; }
  bool UIDestroyed() const { return m_UIDestroyed; }

 protected:
  void OnEnable() override { Dispatch(BehaviourKey::OnEnable); }
  void OnDisable() override { Dispatch(BehaviourKey::OnDisable); }
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnLateFrame() override { Dispatch(BehaviourKey::LateUpdate); }

 private:
  void Dispatch(BehaviourKey key) { calls_.Run(key); }
  // Calls the Starts not yet called among the first start_entries_.
  void RunStart();

  std::vector<LuaBehaviourInfo> _behaviourInfos;
  bool m_UIDestroyed = false;
  int start_entries_ = 0;  // entries with a Start at the start moment
  // An error ended the start dispatch in this frame; the next takes it up.
  bool start_pending_ = false;
  uint64_t start_frame_ = 0;
  // The functions of _behaviourInfos by key, mirrored into Lua for dispatch.
  BehaviourCallLists calls_;
};

}  // namespace luabridge
