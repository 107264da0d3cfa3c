// Built-in modules, the searcher that consults the custom loaders, and print.

#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "scripting/detail/runtime.h"
#include "scripting/detail/stack_check.h"
#include "scripting/fixed_double.h"

extern "C" int luaopen_socket_core(lua_State* L);

namespace scripting::detail {
namespace {

// "socket" is the same table as "socket.core".
int OpenSocket(lua_State* L) {
  luaL_requiref(L, "socket.core", &luaopen_socket_core, 0);
  return 1;
}

int SearchCustomLoaders(lua_State* L) {
  Core* core = CoreOf(L);
  size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  const std::string name(text, length);
  // By index: a loader may add loaders while it runs.
  for (size_t i = 0; i < core->loaders.size(); ++i) {
    const Core::LoaderEntry loader = core->loaders[i];
    std::optional<std::string> bytes = loader.load(name);
    if (!bytes) continue;
    const std::string chunk_name = loader.chunk_name ? loader.chunk_name(name) : "@" + name;
    if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk_name.c_str(), "bt") != LUA_OK) {
      std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
      lua_pop(L, 1);
      throw std::runtime_error("error loading module '" + name + "': " + error);
    }
    lua_pushstring(L, chunk_name.c_str());
    return 2;
  }
  lua_pushfstring(L, "no custom loader supplied '%s'", name.c_str());
  return 1;
}

int CustomSearcher(lua_State* L) {
  luaL_checkstring(L, 1);
  return RaiseIfFailed(L, Guarded(L, [L] { return SearchCustomLoaders(L); }));
}

void WriteLogLine(const char* text, size_t length) noexcept {
  try {
    engine::Log::LuaLine(std::string_view(text, length));
  } catch (...) {
    // The log could not take the line; print must not fail because of it.
  }
}

}  // namespace

void InstallModules(lua_State* L) {
  const StackCheck check(L, 0);
  lua_getglobal(L, "package");
  const int package = lua_gettop(L);  // [package]

  lua_getfield(L, package, "preload");  // [package, preload]
  lua_pushcfunction(L, &luaopen_socket_core);
  lua_setfield(L, -2, "socket.core");
  lua_pushcfunction(L, &OpenSocket);
  lua_setfield(L, -2, "socket");
  lua_pushcfunction(L, &luaopen_fd);
  lua_setfield(L, -2, "FixedDouble");
  lua_pop(L, 1);

  // Lua's own file searchers get empty paths: by default they would load Lua
  // files and native libraries from the working directory and the system.
  lua_pushliteral(L, "");
  lua_setfield(L, package, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, package, "cpath");

  // Searchers: preload, then the custom loaders, then Lua's own.
  lua_getfield(L, package, "searchers");
  const int searchers = lua_gettop(L);  // [package, searchers]
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, searchers));
  for (lua_Integer i = n; i >= 2; --i) {  // shift all but preload up by one
    lua_rawgeti(L, searchers, i);
    lua_rawseti(L, searchers, i + 1);
  }
  lua_pushcfunction(L, &CustomSearcher);
  lua_rawseti(L, searchers, 2);
  lua_settop(L, package - 1);
}

int LuaPrint(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&b, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&b);
  }
  luaL_pushresult(&b);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  WriteLogLine(text, length);
  return 0;
}

}  // namespace scripting::detail
