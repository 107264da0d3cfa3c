/*
 * Writes entries as Lua-table text and refuses anything the reader would not return unchanged,
 * throwing before any text is handed out.
 */
#include "cdn/lua_table_text.h"

#include <stdexcept>
#include <unordered_set>

namespace cdn {
namespace {

bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The value flag adds the whitespace test, so a key may contain a space but a value may not. Bytes
// from 0x80 up pass in both, which lets UTF-8 text through.
void CheckText(std::string_view what, std::string_view text, bool value) {
  if (text.empty()) throw std::invalid_argument(std::string(what) + " is empty");
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
      throw std::invalid_argument(std::string(what) + " \"" + std::string(text) +
                                  "\" holds a quote, backslash or control character");
    if (value && IsSpace(c))
      throw std::invalid_argument(std::string(what) + " \"" + std::string(text) +
                                  "\" holds whitespace");
  }
}

}  // namespace

std::string WriteLuaTableText(const LuaTableEntries& entries) {
  std::string out = "return {\n";
  // Holds views into entries, which stays unchanged for the whole call.
  std::unordered_set<std::string_view> keys;
  for (const auto& [key, value] : entries) {
    CheckText("key", key, false);
    if (!keys.insert(key).second) throw std::invalid_argument("key \"" + key + "\" is given twice");
    CheckText("value", value, true);
    out += "  [\"" + key + "\"] = \"" + value + "\",\n";
  }
  out += "}\n";
  return out;
}

}  // namespace cdn
