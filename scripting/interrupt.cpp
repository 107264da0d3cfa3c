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

// The registry key of the state's interrupt userdata.
const char kKey = 0;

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
  lua_sethook(L, &Hook, LUA_MASKCOUNT, kInstructionsPerCheck);
}

void ClearInterrupt(LuaEnvironment& env) {
  lua_State* L = StateOf(env);
  lua_sethook(L, nullptr, 0, 0);
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kKey);
}

bool IsInterrupted(const LuaEnvironment& env) {
  lua_State* L = env.State();
  if (L == nullptr) return false;
  const Interrupt* interrupt = Find(L);
  return interrupt != nullptr && interrupt->tripped;
}

}  // namespace scripting
