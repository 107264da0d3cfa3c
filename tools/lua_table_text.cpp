#include "tools/lua_table_text.h"

#include <regex>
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
    out += "  [\"" + key + "\"] = \"" + value + "\",\n";
  }
  out += "}\n";
  return out;
}

LuaTableEntries ReadLuaTableText(std::string_view text) {
  static const std::regex entry(R"re(\["([^"]+)"\]\s?=\s?"([^\s]+)")re");
  LuaTableEntries out;
  for (std::cregex_iterator it(text.data(), text.data() + text.size(), entry), end; it != end; ++it)
    out.emplace_back((*it)[1].str(), (*it)[2].str());
  return out;
}

}  // namespace tools
