#pragma once
// Texts by name, as a plain Lua table of strings: what a web-view message's
// arguments, an attribution answer and a tracked event's values are. From Lua
// a table whose keys are strings and whose values are strings, numbers or
// booleans fits (numbers and booleans become their text; nil is empty); to
// Lua each crossing makes a new table.

#include <map>
#include <string>

#include "scripting/convert.h"

namespace packages {

using TextMap = std::map<std::string, std::string>;

}  // namespace packages

template <>
struct scripting::Convert<packages::TextMap> {
  static bool Fits(lua_State* L, int idx) {
    if (lua_isnil(L, idx)) return true;
    if (lua_type(L, idx) != LUA_TTABLE || !lua_checkstack(L, 3)) return false;
    idx = lua_absindex(L, idx);
    bool fits = true;
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      const int value = lua_type(L, -1);
      if (lua_type(L, -2) != LUA_TSTRING ||
          (value != LUA_TSTRING && value != LUA_TNUMBER && value != LUA_TBOOLEAN))
        fits = false;
      lua_pop(L, 1);
      if (!fits) {
        lua_pop(L, 1);
        break;
      }
    }
    return fits;
  }
  static packages::TextMap Get(lua_State* L, int idx) {
    packages::TextMap out;
    if (lua_isnil(L, idx)) return out;
    idx = lua_absindex(L, idx);
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      size_t key_length = 0;
      const char* key = lua_tolstring(L, -2, &key_length);  // a string: no conversion in place
      std::string text;
      if (lua_type(L, -1) == LUA_TBOOLEAN) {
        text = lua_toboolean(L, -1) ? "true" : "false";
      } else {
        lua_pushvalue(L, -1);  // converting a copy leaves the traversal's value alone
        size_t length = 0;
        const char* p = lua_tolstring(L, -1, &length);
        text.assign(p, length);
        lua_pop(L, 1);
      }
      out.insert_or_assign(std::string(key, key_length), std::move(text));
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const packages::TextMap& map) {
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
      lua_pushlstring(L, key.data(), key.size());
      lua_pushlstring(L, value.data(), value.size());
      lua_rawset(L, -3);
    }
  }
  static std::string Name() { return "table of texts?"; }
};
