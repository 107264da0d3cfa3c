// The Lua-table text: what the writer writes reads back unchanged, and the
// reader reads exactly the entries the client's regular expression reads.

#include "tools/lua_table_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tools {
namespace {

// Exercises the writer and reader of the table text from both sides: entries that survive a round
// trip in their order, entries the writer must refuse with an exception, and raw texts that show
// exactly what the reader picks out. The reader reports no errors in these cases; text that does
// not fit is passed over and the search goes on behind or inside it.
TEST(LuaTableText, WrittenEntriesReadBackInOrder) {
  const LuaTableEntries entries = {
      {"Scripts/CdnResourceMd5.lua", "7e618ae628319a2a709f36d2665a5828a709bd3b"},
      {"game/ui/Panel", "d41d8cd98f00b204e9800998ecf8427e"},
      {"with space/and]bracket[", "v"},
      {"ünïcode/モジュール", "0"},
      {"a", "x=y,{}"},
  };
  const std::string text = WriteLuaTableText(entries);
  EXPECT_TRUE(text.starts_with("return {\n"));
  EXPECT_TRUE(text.ends_with("}\n"));
  EXPECT_EQ(ReadLuaTableText(text), entries);
  EXPECT_EQ(ReadLuaTableText(WriteLuaTableText({})), LuaTableEntries{});
}

// Values may hold no whitespace, and neither part may be empty or contain a quote. The writer is
// stricter than the reader about keys: it refuses a line break there, while a case in the next
// test reads one.
TEST(LuaTableText, WriterRefusesEntriesTheReaderWouldNotReadBack) {
  const std::pair<std::string, std::string> bad[] = {
      {"", "v"},          {"k", ""},       {"a\"b", "v"},    {"k", "a\"b"},
      {"k", "two words"}, {"k", "tab\tv"}, {"line\nk", "v"}, {"back\\slash", "v"},
      {"k", "new\nline"},
  };
  for (const auto& [key, value] : bad) {
    SCOPED_TRACE(key + " = " + value);
    EXPECT_THROW(WriteLuaTableText({{key, value}}), std::invalid_argument);
  }
}

TEST(LuaTableText, ReaderFollowsTheClientsExpression) {
  struct Case {
    const char* name;
    const char* text;
    LuaTableEntries expected;
  };
  // At most one whitespace character may stand on either side of the equals sign. A value runs
  // over non-whitespace to the last quote it can reach, so in ["a"]="1",["b"]="2" the second entry
  // is swallowed by the first; a space or line break between entries is what separates them.
  // Results are a list and not a map, which is why a repeated key appears twice.
  const Case cases[] = {
      {"one per line", "{\n[\"a\"] = \"1\",\n[\"b\"]=\"2\"\n}", {{"a", "1"}, {"b", "2"}}},
      {"two on one line without whitespace: the value runs to the last quote",
       "[\"a\"]=\"1\",[\"b\"]=\"2\",\n",
       {{"a", "1\",[\"b\"]=\"2"}}},
      {"a space inside the value is not read", "[\"a\"] = \"1 2\"\n[\"b\"] = \"3\"", {{"b", "3"}}},
      {"two spaces before = are not read", "[\"a\"]  = \"1\"", {}},
      {"two spaces after = are not read", "[\"a\"] =  \"1\"", {}},
      {"a line break as the one whitespace after =", "[\"a\"] =\n\"1\"", {{"a", "1"}}},
      {"the same key twice stays twice",
       "[\"a\"] = \"1\"\n[\"a\"] = \"2\"",
       {{"a", "1"}, {"a", "2"}}},
      {"an empty key is not read", "[\"\"] = \"1\"", {}},
      {"the rest of the Lua text is skipped", "local t = {x = 1} return t", {}},
      {"a one-character value", "[\"a\"] = \"1\"", {{"a", "1"}}},
      {"an empty value is not read, the next entry is",
       "[\"a\"] = \"\"\n[\"b\"] = \"2\"",
       {{"b", "2"}}},
      {"a value that does not close is not read", "[\"a\"] = \"1\n[\"b\"] = \"2\"", {{"b", "2"}}},
      {"a key without its closing bracket; the search goes on inside it",
       "[\"x[\"a\"] = \"1\"",
       {{"a", "1"}}},
      {"a line break inside a key", "[\"a\nb\"] = \"1\"", {{"a\nb", "1"}}},
      {"a truncated entry", "[\"a\"] =", {}},
      {"tabs and carriage returns are whitespace", "[\"a\"]\t=\r\"1\"\t", {{"a", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLuaTableText(c.text), c.expected);
  }
}

}  // namespace
}  // namespace tools
