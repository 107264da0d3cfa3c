#pragma once
// The UI event-forwarding family: one component per event kind, each
// receiving that one kind and passing the engine's record to a Lua function.
//
//   local h = button:AddComponent(CS.LuaPointerClickHandler)
//   h.OnLuaPointerClick = function(data) data:Use() end
//
// The record goes to Lua by reference: what Lua changes on it (its used flag,
// its fields) the sender sees afterwards. A member without a function still
// takes its kind, so the event stops there rather than reaching a receiver
// further up. A Lua error is not caught here: it ends that one delivery, and
// the event system logs it (a call made from Lua gets it as a Lua error).
// ClearLuaEvent, which the destroy step runs, lets go of the function.
//
// A forwarder has no settings: copies of a tree (Instantiate) and scene files
// keep the component, but its function is Lua's, not data, so a copy holds
// none until Lua gives it one.

#include <string>

#include "engine/events/event_kinds.h"
#include "engine/events/receivers.h"
#include "engine/settings_fields.h"
#include "host/lua_event_handler.h"
#include "scripting/lua_function.h"

namespace luabridge {

template <class Receiver>
class LuaEventForwarder : public host::LuaEventHandler, public Receiver {
 public:
  using Data = typename Receiver::Data;
  using Function = scripting::LuaFunction<void(Data&)>;

 protected:
  static void Forward(const Function& function, Data& data) {
    if (!function) return;
    const Function call = function;  // the Lua function may replace or clear the field
    call(data);
  }
};

// Lua<Kind>Handler for every kind of engine/events/event_kinds.h, with its
// function field OnLua<Kind>. The event system names the receiver at every
// delivery; a fixed name is cheaper than reading the type's.
#define M3_LUA_EVENT_HANDLER(kind, record)                                       \
  class Lua##kind##Handler : public LuaEventForwarder<engine::kind##Receiver> {  \
    M3_SCENE_SETTINGS(Lua##kind##Handler)                                        \
                                                                                 \
   public:                                                                       \
    template <class V>                                                           \
    static void Settings(V&) {}                                                  \
    Function OnLua##kind;                                                        \
    void On##kind(engine::record& data) override { Forward(OnLua##kind, data); } \
    void ClearLuaEvent() override { OnLua##kind.Reset(); }                       \
    void Repoint(const host::FunctionReplacements& replaced) override {          \
      replaced.Repoint(OnLua##kind);                                             \
    }                                                                            \
    std::string KindName() const override { return "Lua" #kind "Handler"; }      \
  };
M3_EVENT_KINDS(M3_LUA_EVENT_HANDLER)
#undef M3_LUA_EVENT_HANDLER

}  // namespace luabridge
