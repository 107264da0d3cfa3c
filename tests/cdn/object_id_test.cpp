// Object ids: the SHA-1 of the bytes; the client accepts either letter case,
// the tools write and serve only lowercase ids.

#include "cdn/object_id.h"

#include <gtest/gtest.h>

#include <string>

namespace cdn {
namespace {

constexpr const char* kAbc = "a9993e364706816aba3e25717850c26c9cd0d89d";  // SHA-1 of "abc"

TEST(ObjectIdTest, IsTheSha1OfTheBytesInLowercaseHex) {
  EXPECT_EQ(ObjectIdOf("abc"), kAbc);
  EXPECT_EQ(ObjectIdOf(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(ObjectIdOf(std::string_view("a\0b", 3)).size(), kObjectIdLength);
  EXPECT_NE(ObjectIdOf(std::string_view("a\0b", 3)), ObjectIdOf("a"));
}

TEST(ObjectIdTest, TheClientAndTheToolsReadNamesAsTheyShould) {
  const struct {
    std::string id;
    bool names_abc;  // what the client accepts for the bytes "abc"
    bool tools_id;   // a name the tools write and serve
  } cases[] = {
      {kAbc, true, true},
      {"A9993E364706816ABA3E25717850C26C9CD0D89D", true, false},
      {"a9993E364706816aba3e25717850c26c9cd0d89d", true, false},
      {std::string(kAbc).substr(0, 39), false, false},
      {std::string(kAbc) + "0", false, false},
      {"b9993e364706816aba3e25717850c26c9cd0d89d", false, true},
      {"g9993e364706816aba3e25717850c26c9cd0d89d", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(IsObjectNamed("abc", c.id), c.names_abc);
    EXPECT_EQ(IsStoredObjectName(c.id), c.tools_id);
  }
}

TEST(ObjectId, OnlyWhatCanStandForAnObjectInItsUrlIsAnId) {
  const std::string sha1 = ObjectIdOf("some object");
  struct Case {
    std::string id;
    bool verified;    // an id when ids are verified (SHA-1s)
    bool unverified;  // an id when the CDN names objects otherwise
  };
  const Case cases[] = {
      {sha1, true, true},
      {"0123456789ABCDEFabcdef0123456789abcdef01", true, true},
      {sha1.substr(1), false, true},
      {sha1 + "0", false, true},
      {sha1.substr(1) + "g", false, true},
      {"cat-1.lua_v2~", false, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"...", false, true},
      {"../../etc/passwd", false, false},
      {"a/b", false, false},
      {"a\\b", false, false},
      {sha1 + "?x=1", false, false},
      {sha1 + "#x", false, false},
      {"%2e%2e", false, false},
      {"a b", false, false},
      {"a\nb", false, false},
      {std::string("a\0b", 3), false, false},
      {"caf\xc3\xa9", false, false},
      {std::string(255, 'a'), false, true},
      {std::string(256, 'a'), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QuotedForLog(c.id));
    EXPECT_EQ(IsObjectId(c.id, true), c.verified);
    EXPECT_EQ(IsObjectId(c.id, false), c.unverified);
  }
}

TEST(ObjectId, QuotedForLogIsOneShortPrintableLine) {
  EXPECT_EQ(QuotedForLog("../etc/passwd"), R"("../etc/passwd")");
  EXPECT_EQ(QuotedForLog("a\"b\\c\nd\x01\xff"), R"("a\"b\\c\x0ad\x01\xff")");
  EXPECT_EQ(QuotedForLog(std::string(100, 'x')), "\"" + std::string(64, 'x') + "\"... (100 bytes)");
}

}  // namespace
}  // namespace cdn
