/*
 * Pins which strings may stand for an object in a URL and how a string is quoted for the log. Each
 * row goes through IsObjectId twice, with verification on and off, and carries one expected answer
 * for each mode. The table test also labels its failures with QuotedForLog, since some rows hold
 * newlines or a zero byte.
 */
#include "boot/object_id.h"

#include <gtest/gtest.h>

#include <string>

namespace boot {
namespace {

TEST(ObjectId, OnlyWhatCanStandForAnObjectInItsUrlIsAnId) {
  const std::string sha1 = ObjectIdOf("some object");
  struct Case {
    std::string id;
    bool verified;    // an id when ids are verified (SHA-1s)
    bool unverified;  // an id when the CDN names objects otherwise
  };
  // Dropping a digit leaves 39 characters, adding one makes 41, and swapping one for "g" keeps 40
  // but breaks the hex, so these three pass only unverified.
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
  // The cut comes after 64 bytes, and the count names the full input.
  EXPECT_EQ(QuotedForLog(std::string(100, 'x')), "\"" + std::string(64, 'x') + "\"... (100 bytes)");
}

}  // namespace
}  // namespace boot
