// The game profile of the standard libraries: what remains cannot start a
// process or load native code, whatever the Lua code does.

#include "scripting/detail/runtime.h"
#include "scripting/detail/stack_check.h"

namespace scripting::detail {
namespace {

void RemoveField(lua_State* L, const char* library, const char* field) {
  lua_getglobal(L, library);
  lua_pushnil(L);
  lua_setfield(L, -2, field);
  lua_pop(L, 1);
}

// A fresh debug table holding only traceback, under both names Lua code can
// reach the library by (the global and package.loaded).
void KeepOnlyTraceback(lua_State* L) {
  lua_getglobal(L, LUA_DBLIBNAME);
  lua_createtable(L, 0, 1);
  lua_getfield(L, -2, "traceback");
  lua_setfield(L, -2, "traceback");
  lua_pushvalue(L, -1);
  lua_setglobal(L, LUA_DBLIBNAME);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_insert(L, -2);
  lua_setfield(L, -2, LUA_DBLIBNAME);
  lua_pop(L, 2);
}

}  // namespace

void LeaveOutProcessesAndNativeCode(lua_State* L) {
  const StackCheck check(L, 0);
  RemoveField(L, LUA_OSLIBNAME, "execute");
  RemoveField(L, LUA_IOLIBNAME, "popen");
  RemoveField(L, LUA_LOADLIBNAME, "loadlib");
  // Lua's searchers as opened: preload, Lua files, native libraries by
  // package.cpath, and their all-in-one variant. The last two go.
  lua_getglobal(L, LUA_LOADLIBNAME);
  lua_getfield(L, -1, "searchers");
  for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 3; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 2);
  KeepOnlyTraceback(L);
}

}  // namespace scripting::detail
