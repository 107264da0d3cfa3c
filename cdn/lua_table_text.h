#pragma once
// Writing the Lua-table text of the catalogue and the code manifests: a Lua
// table constructor of which the client reads only the entries
//   ["key"] = "value"
// (LuaTableToDictionary, lua_table.h). The writer only writes what that reader
// reads back unchanged.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cdn {

using LuaTableEntries = std::vector<std::pair<std::string, std::string>>;

// "return {\n  [\"key\"] = \"value\",\n...}\n", entries in the given order.
// Throws std::invalid_argument for an entry the reader would not read back:
// an empty key or value, a double quote, backslash or control character in
// either, whitespace in a value, a key given twice.
std::string WriteLuaTableText(const LuaTableEntries& entries);

}  // namespace cdn
