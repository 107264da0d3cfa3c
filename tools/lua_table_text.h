#pragma once
// The Lua-table text of the catalogue and the code manifests: a Lua table
// constructor of which the client reads only the entries
//   ["key"] = "value"
// with the one regular expression it uses (at most one whitespace on each side
// of "=", no whitespace in a value). The writer only writes what that reader
// reads back unchanged.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

using LuaTableEntries = std::vector<std::pair<std::string, std::string>>;

// "return {\n  [\"key\"] = \"value\",\n...}\n", entries in the given order.
// Throws std::invalid_argument for an entry the reader would not read back:
// an empty key or value, a double quote, backslash or control character in
// either, whitespace in a value.
std::string WriteLuaTableText(const LuaTableEntries& entries);

// Every entry the client reads, in text order (a key may repeat).
LuaTableEntries ReadLuaTableText(std::string_view text);

}  // namespace tools
