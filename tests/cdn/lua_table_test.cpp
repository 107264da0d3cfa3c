// The Lua-table text format of the catalogue and the manifests.

#include "cdn/lua_table.h"

#include <gtest/gtest.h>

#include <re2/re2.h>

#include "tests/cdn/client_reads.h"

namespace cdn {
namespace {

using Entries = LuaTableEntries;
using cdn_test::ClientReads;

TEST(LuaTableTest, ReadsEntriesInTextOrderAndSkipsTheRest) {
  const char* text = R"(-- generated
return {
    ["Scripts/CdnResourceMd5.lua"] = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b",
    ["Scripts/game/main"]="2c26b46b68ffc68ff99b453c1d30413413422d70",
    ["zeta"] = "1", ["alpha"] = "2",
    plain = "skipped", [3] = "skipped",
}
)";
  EXPECT_EQ(ClientReads(text),
            (Entries{{"Scripts/CdnResourceMd5.lua", "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b"},
                     {"Scripts/game/main", "2c26b46b68ffc68ff99b453c1d30413413422d70"},
                     {"zeta", "1"},
                     {"alpha", "2"}}));
}

TEST(LuaTableTest, EdgeCasesOfTheExpression) {
  struct Case {
    const char* what;
    const char* text;
    Entries expected;
  };
  const Case cases[] = {
      {"two entries on one line without whitespace: one entry whose value runs to the last "
       "quote before whitespace",
       R"(["a"]="1",["b"]="2", ["c"] = "3")",
       {{"a", R"(1",["b"]="2)"}, {"c", "3"}}},
      {"the same with spaces around the second equals sign",
       R"(["a"] = "1",["b"] = "2")",
       {{"a", R"(1",["b)"}}},
      {"a space inside the value", R"(["a"] = "x y")", {}},
      {"two spaces before the equals sign", R"(["a"]  = "1")", {}},
      {"two spaces after the equals sign", R"(["a"] =  "1")", {}},
      {"a line break as the one whitespace after the equals sign",
       "[\"a\"] =\n\"1\"",
       {{"a", "1"}}},
      {"a tab on each side", "[\"a\"]\t=\t\"1\"", {{"a", "1"}}},
      {"a vertical tab is whitespace", "[\"a\"] = \"1\v\"", {}},
      {"no whitespace at all", R"(["a"]="1")", {{"a", "1"}}},
      {"an empty key is no entry", R"([""] = "1")", {}},
      {"an empty value is no entry", R"(["a"] = "")", {}},
      {"a value ending at the end of the text", R"(["a"] = "1")", {{"a", "1"}}},
      {"a value without its closing quote", R"(["a"] = "1)", {}},
      {"keys keep spaces and letter case", R"(["Scripts/A b"] = "x")", {{"Scripts/A b", "x"}}},
      {"non-ASCII keys and values", "[\"脚本/主\"] = \"值\"", {{"脚本/主", "值"}}},
      {"bytes that are not UTF-8", "[\"a\xff\"] = \"\xfe\"", {{"a\xff", "\xfe"}}},
      {"a single-quoted entry is not read", R"(['a'] = '1')", {}},
      {"empty text", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClientReads(c.text), c.expected);
  }
}

// The parser finds exactly what the expression finds, scanning the text once.
TEST(LuaTableTest, MatchesABareScanWithTheExpression) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += "    [\"Scripts/m" + std::to_string(i) + "\"]";
    text += (i % 3 == 0) ? " = " : (i % 3 == 1 ? "=" : "\t=\n");
    text += "\"" + std::to_string(i * 7919) + (i % 5 == 0 ? "\",[\"x\"]=\"y\"" : "\"") + ",\n";
    if (i % 7 == 0) text += "  -- [\"comment\"] =  \"no\"\n";
  }
  RE2 expression(kLuaTableEntryPattern);
  re2::StringPiece rest(text);
  std::string key, value;
  Entries expected;
  while (RE2::FindAndConsume(&rest, expression, &key, &value)) expected.emplace_back(key, value);
  EXPECT_EQ(ClientReads(text), expected);
  EXPECT_EQ(expected.size(), 2000u);
}

TEST(LuaTableTest, KeyNamedTwiceIsAnErrorAndLeavesTheDictionaryEmpty) {
  LuaTableDictionary dict;
  dict.Add("old", "entry");
  try {
    LuaTableToDictionary("[\"a\"] = \"1\"\n[\"b\"] = \"2\"\n[\"a\"] = \"1\"\n", dict);
    FAIL() << "no error";
  } catch (const DuplicateKeyError& e) {
    EXPECT_NE(std::string(e.what()).find("\"a\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(dict.Empty());
}

TEST(LuaTableTest, ParsingEmptiesTheDictionaryFirst) {
  LuaTableDictionary dict;
  LuaTableToDictionary(R"(["a"] = "1")", dict);
  LuaTableToDictionary(R"(["b"] = "2")", dict);
  EXPECT_EQ(dict.Size(), 1u);
  EXPECT_FALSE(dict.Contains("a"));
  ASSERT_NE(dict.Find("b"), nullptr);
  EXPECT_EQ(*dict.Find("b"), "2");
}

}  // namespace
}  // namespace cdn
