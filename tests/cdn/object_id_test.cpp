// Object ids: the SHA-1 of the bytes; the client accepts either letter case,
// the tools write and serve only lowercase ids.

#include "cdn/object_id.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(IsObjectId(c.id), c.tools_id);
  }
}

}  // namespace
}  // namespace cdn
