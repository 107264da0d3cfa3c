#pragma once
// The entries of a Lua-table text as the client reads them, in text order.

#include <string_view>

#include "cdn/lua_table.h"
#include "cdn/lua_table_text.h"

namespace cdn_test {

inline cdn::LuaTableEntries ClientReads(std::string_view text) {
  cdn::LuaTableDictionary table;
  cdn::LuaTableToDictionary(text, table);
  cdn::LuaTableEntries out;
  for (const auto& [key, value] : table.Entries()) out.emplace_back(key, value);
  return out;
}

}  // namespace cdn_test
