// The Lua-table writer: what it writes, the client's reader reads back
// unchanged; what the reader would not read back, it refuses.

#include "cdn/lua_table_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/cdn/client_reads.h"

namespace cdn {
namespace {

using cdn_test::ClientReads;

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
  EXPECT_EQ(ClientReads(text), entries);
  EXPECT_EQ(ClientReads(WriteLuaTableText({})), LuaTableEntries{});
}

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
  // The client refuses a table that names a key twice.
  EXPECT_THROW(WriteLuaTableText({{"k", "1"}, {"k", "2"}}), std::invalid_argument);
}

}  // namespace
}  // namespace cdn
