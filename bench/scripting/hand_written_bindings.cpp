/*
 * Builds three userdata types and a plain function on the raw Lua C API and publishes them in one
 * global table. OpenHandWritten creates the metatables first, because the constructors look them
 * up in the registry by name when a script calls them. Counter methods then recover the C++ object
 * from argument 1 through that same name.
 */
#include "bench/scripting/hand_written_bindings.h"

#include <cstring>
#include <memory>
#include <new>

namespace bench {
namespace {

struct HandCounter {
  int value = 0;
};

struct HandVec2 {
  float x;
  float y;
};

constexpr const char* kCounter = "HandCounter";
constexpr const char* kSharedCounter = "HandSharedCounter";
constexpr const char* kVec2 = "HandVec2";

// Raises a Lua error rather than returning null when argument 1 is another type, so callers use
// the result unchecked.
HandCounter* CheckCounter(lua_State* L) {
  return static_cast<HandCounter*>(luaL_checkudata(L, 1, kCounter));
}

int NewCounter(lua_State* L) {
  new (lua_newuserdatauv(L, sizeof(HandCounter), 0)) HandCounter{};
  luaL_setmetatable(L, kCounter);
  return 1;
}

int CounterAdd(lua_State* L) {
  HandCounter* c = CheckCounter(L);
  const lua_Integer a = luaL_checkinteger(L, 2);
  c->value += static_cast<int>(a);
  lua_pushinteger(L, c->value);
  return 1;
}

// __index: methods from the upvalue table, then the one property.
int CounterIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  // The raw lookup pushes its result, so a found method is already on top to be returned; a miss
  // leaves a nil, harmless below the later result.
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  const char* key = lua_tostring(L, 2);
  if (key != nullptr && std::strcmp(key, "Value") == 0) {
    lua_pushinteger(L, CheckCounter(L)->value);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

int CounterNewIndex(lua_State* L) {
  HandCounter* c = CheckCounter(L);
  const char* key = luaL_checkstring(L, 2);
  if (std::strcmp(key, "Value") != 0) return luaL_error(L, "no writable member '%s'", key);
  c->value = static_cast<int>(luaL_checkinteger(L, 3));
  return 0;
}

// A host object shared with the host: the userdata holds a shared_ptr and
// its finaliser lets go of it.
int NewSharedCounter(lua_State* L) {
  auto* slot = static_cast<std::shared_ptr<HandCounter>*>(
      lua_newuserdatauv(L, sizeof(std::shared_ptr<HandCounter>), 0));
  // The slot must hold a valid empty pointer before the metatable is attached, since from then on
  // the finaliser may run on it.
  new (slot) std::shared_ptr<HandCounter>();
  luaL_setmetatable(L, kSharedCounter);
  *slot = std::make_shared<HandCounter>();
  return 1;
}

int SharedCounterGc(lua_State* L) {
  auto* slot = static_cast<std::shared_ptr<HandCounter>*>(lua_touserdata(L, 1));
  // Lua frees the userdata block but runs no C++ destructor, so the reference is dropped here.
  slot->~shared_ptr();
  return 0;
}

int NewVec2(lua_State* L) {
  const float x = static_cast<float>(luaL_checknumber(L, 1));
  const float y = static_cast<float>(luaL_checknumber(L, 2));
  new (lua_newuserdatauv(L, sizeof(HandVec2), 0)) HandVec2{x, y};
  luaL_setmetatable(L, kVec2);
  return 1;
}

int Add3(lua_State* L) {
  const lua_Integer a = luaL_checkinteger(L, 1);
  const lua_Integer b = luaL_checkinteger(L, 2);
  const lua_Integer c = luaL_checkinteger(L, 3);
  lua_pushinteger(L, a + b + c);
  return 1;
}

}  // namespace

void OpenHandWritten(lua_State* L) {
  luaL_newmetatable(L, kCounter);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, CounterAdd);
  lua_setfield(L, -2, "Add");
  // The closure takes the method table off the stack as its upvalue, leaving the metatable at -2
  // for the next line.
  lua_pushcclosure(L, CounterIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, CounterNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  luaL_newmetatable(L, kVec2);
  lua_pop(L, 1);
  luaL_newmetatable(L, kSharedCounter);
  lua_pushcfunction(L, SharedCounterGc);
  // Lua marks an object for finalisation when its metatable is set, so __gc has to be present
  // before the first NewSharedCounter call.
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);

  lua_createtable(L, 0, 4);
  lua_pushcfunction(L, NewSharedCounter);
  lua_setfield(L, -2, "NewCounter");
  lua_pushcfunction(L, NewCounter);
  lua_setfield(L, -2, "Counter");
  lua_pushcfunction(L, NewVec2);
  lua_setfield(L, -2, "Vec2");
  lua_pushcfunction(L, Add3);
  lua_setfield(L, -2, "Add3");
  lua_setglobal(L, "Hand");
}

}  // namespace bench
