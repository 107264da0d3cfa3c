/*
 * Writes key and value pairs as a Lua table and reads them back by scanning for the entry pattern
 * instead of parsing Lua. The writer checks each pair first and throws on characters that would
 * end a key or value early. The reader throws nothing for text that does not match: it moves on
 * one character and tries again, so headers, braces and commas are simply passed over.
 */
#include "tools/lua_table_text.h"

#include <stdexcept>

namespace tools {
namespace {

bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void CheckText(std::string_view what, std::string_view text, bool value) {
  if (text.empty()) throw std::invalid_argument(std::string(what) + " is empty");
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
      throw std::invalid_argument(std::string(what) + " \"" + std::string(text) +
                                  "\" holds a quote, backslash or control character");
    // Tabs and line breaks were refused above as control characters, so what this adds is the
    // plain space, which a key may hold.
    if (value && IsSpace(c))
      throw std::invalid_argument(std::string(what) + " \"" + std::string(text) +
                                  "\" holds whitespace");
  }
}

}  // namespace

std::string WriteLuaTableText(const LuaTableEntries& entries) {
  std::string out = "return {\n";
  for (const auto& [key, value] : entries) {
    CheckText("key", key, false);
    CheckText("value", value, true);
    // The line break is needed: run together, ["a"]="x",["b"]="y" would read back as one entry
    // whose value is x",["b"]="y.
    out += "  [\"" + key + "\"] = \"" + value + "\",\n";
  }
  out += "}\n";
  return out;
}

// The client's expression, \["([^"]+)"\]\s?=\s?"([^\s]+)", matched by hand:
// it never needs to backtrack (an optional whitespace that is there must be
// taken, a key ends at its first quote), except for the value, which ends at
// the last quote before the next whitespace.
LuaTableEntries ReadLuaTableText(std::string_view text) {
  LuaTableEntries out;
  const size_t n = text.size();
  auto at = [&](size_t i, char c) { return i < n && text[i] == c; };
  size_t p = 0;
  while (p + 1 < n) {
    if (text[p] != '[' || text[p + 1] != '"') {
      ++p;
      continue;
    }
    const size_t key_begin = p + 2;
    const size_t key_end = text.find('"', key_begin);
    size_t i = key_end + 1;
    // When no quote is found, key_end + 1 wraps to 0, but the npos test comes first and i goes
    // unused.
    if (key_end == std::string_view::npos || key_end == key_begin || !at(i, ']')) {
      ++p;
      continue;
    }
    ++i;
    if (i < n && IsSpace(text[i])) ++i;
    if (!at(i, '=')) {
      ++p;
      continue;
    }
    ++i;
    if (i < n && IsSpace(text[i])) ++i;
    if (!at(i, '"')) {
      ++p;
      continue;
    }
    const size_t value_begin = i + 1;
    size_t run_end = value_begin;
    while (run_end < n && !IsSpace(text[run_end])) ++run_end;
    // In ["a"] = "x", the value begins at 9 and the run ends at 12, after the comma; the last
    // quote is at 10, which leaves x. The length test demands at least one character and a closing
    // quote.
    const size_t close =
        run_end > value_begin + 1 ? text.substr(0, run_end).rfind('"') : std::string_view::npos;
    if (close == std::string_view::npos || close <= value_begin) {
      ++p;
      continue;
    }
    out.emplace_back(std::string(text.substr(key_begin, key_end - key_begin)),
                     std::string(text.substr(value_begin, close - value_begin)));
    p = close + 1;
  }
  return out;
}

}  // namespace tools
