#include "scripting/interrupt.h"

#include <lua.hpp>
#include <new>
#include <stdexcept>
#include <utility>

namespace scripting {
namespace {

// Instructions between two questions: rare enough to cost nothing, often
// enough to answer within a fraction of a millisecond.
constexpr int kInstructionsPerCheck = 10000;

// The registry keys of the state's interrupt userdata and of the
// debug.sethook it stands in for.
const char kKey = 0;
const char kLuaSetHookKey = 0;

struct Interrupt {
  std::function<bool()> should_stop;
  std::string message;
  bool tripped = false;
};

lua_State* StateOf(const LuaEnvironment& env) {
  lua_State* L = env.State();
  if (L == nullptr) throw std::logic_error("the Lua environment is disposed");
  return L;
}

Interrupt* Find(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kKey);
  auto* interrupt = static_cast<Interrupt*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return interrupt;
}

bool Ask(Interrupt& interrupt) noexcept {
  try {
    return interrupt.should_stop();
  } catch (...) {
    return true;
  }
}

// Raising here is as if the code at this instruction had called error(): the
// error unwinds to the nearest protected call, with no C++ frame in between
// that owns anything.
void Hook(lua_State* L, lua_Debug*) {
  Interrupt* interrupt = Find(L);
  if (interrupt == nullptr) {  // cleared; a coroutine may still carry the hook
    lua_sethook(L, nullptr, 0, 0);
    return;
  }
  if (!interrupt->tripped) {
    if (!Ask(*interrupt)) return;
    interrupt->tripped = true;
  }
  lua_sethook(L, &Hook, LUA_MASKCOUNT, 1);
  luaL_where(L, 0);  // in a hook, level 0 is the Lua function running
  lua_pushlstring(L, interrupt->message.data(), interrupt->message.size());
  lua_concat(L, 2);
  lua_error(L);
}

int Collect(lua_State* L) {
  static_cast<Interrupt*>(lua_touserdata(L, 1))->~Interrupt();
  return 0;
}

// debug.sethook while the interrupt is set. A thread has one hook, so Lua's
// would replace the interrupt's; chaining the two would not do either, as a
// Lua hook function runs with hooks off, out of the interrupt's reach.
int RefuseSetHook(lua_State* L) {
  return luaL_error(L,
                    "debug.sethook is refused: the host's interrupt holds the hook of this "
                    "Lua state");
}

// Pushes the debug library's table (package.loaded.debug), or nil when it
// is not loaded. Raw access only: Lua code may have given these tables
// metamethods, and nothing here may raise.
void PushDebugLibrary(lua_State* L) {
  lua_pushliteral(L, LUA_LOADED_TABLE);
  if (lua_rawget(L, LUA_REGISTRYINDEX) != LUA_TTABLE) return;  // nil or whatever stands there
  lua_pushliteral(L, LUA_DBLIBNAME);
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

// Puts RefuseSetHook in place of debug.sethook, keeping Lua's own for
// ClearInterrupt (once: setting the interrupt again keeps the first). A
// debug library without sethook (the game profile) stays without.
void GuardSetHook(lua_State* L) {
  PushDebugLibrary(L);
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    return;
  }
  lua_pushliteral(L, "sethook");
  if (lua_rawget(L, -2) == LUA_TNIL) {
    lua_pop(L, 2);
    return;
  }
  if (lua_tocfunction(L, -1) != &RefuseSetHook) {
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kLuaSetHookKey);
    lua_pushliteral(L, "sethook");
    lua_pushcfunction(L, &RefuseSetHook);
    lua_rawset(L, -3);
  } else {
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

void RestoreSetHook(lua_State* L) {
  PushDebugLibrary(L);
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_pushliteral(L, "sethook");
    lua_rawget(L, -2);
    const bool guarded = lua_tocfunction(L, -1) == &RefuseSetHook;
    lua_pop(L, 1);
    if (guarded) {
      lua_pushliteral(L, "sethook");
      lua_rawgetp(L, LUA_REGISTRYINDEX, &kLuaSetHookKey);
      lua_rawset(L, -3);
    }
  }
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kLuaSetHookKey);
}

}  // namespace

void SetInterrupt(LuaEnvironment& env, std::function<bool()> should_stop, std::string message) {
  lua_State* L = StateOf(env);
  void* memory = lua_newuserdatauv(L, sizeof(Interrupt), 0);
  new (memory) Interrupt{std::move(should_stop), std::move(message)};
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, &Collect);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kKey);
  GuardSetHook(L);
  lua_sethook(L, &Hook, LUA_MASKCOUNT, kInstructionsPerCheck);
}

void ClearInterrupt(LuaEnvironment& env) {
  lua_State* L = StateOf(env);
  lua_sethook(L, nullptr, 0, 0);
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kKey);
  RestoreSetHook(L);
}

bool IsInterrupted(const LuaEnvironment& env) {
  lua_State* L = env.State();
  if (L == nullptr) return false;
  const Interrupt* interrupt = Find(L);
  return interrupt != nullptr && interrupt->tripped;
}

}  // namespace scripting
