// If-None-Match and If-Range against an object's strong entity tag.

#include "tools/entity_tags.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

// Checks how header values are matched against one fixed tag: a list for If-None-Match, where weak
// tags count, and a single value for If-Range, where they don't. The quotes belong to the tag, so
// a bare abc is no match.
constexpr const char* kTag = "\"abc\"";

TEST(EntityTags, IfNoneMatchComparesWeaklyOverTheList) {
  struct Case {
    const char* value;
    bool names;
  };
  // One malformed part spoils the whole value: "abc", garbage names nothing although its first tag
  // fits. Empty list items are merely skipped.
  const Case cases[] = {
      {"\"abc\"", true},
      {"W/\"abc\"", true},
      {"*", true},
      {" * ", true},
      {"\"x\", \"abc\"", true},
      {"\"x\",W/\"abc\"", true},
      {" \"x\" , , \"abc\" ", true},
      {"\"x\"", false},
      {"\"x\", W/\"y\"", false},
      {"", false},
      // Malformed values name nothing.
      {"abc", false},
      {"\"abc", false},
      {"w/\"abc\"", false},  // the weak marker is case-sensitive
      {"\"x\" \"abc\"", false},
      {"\"abc\", garbage", false},
      {"*, \"abc\"", false},
      {"\"ab c\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NoneMatchNames(c.value, kTag), c.names);
  }
}

TEST(EntityTags, IfRangeKeepsTheRangeOnlyForTheStrongTag) {
  EXPECT_TRUE(RangeStillApplies("", kTag));  // absent
  EXPECT_TRUE(RangeStillApplies(kTag, kTag));
  EXPECT_TRUE(RangeStillApplies(" \"abc\" ", kTag));
  EXPECT_FALSE(RangeStillApplies("W/\"abc\"", kTag));
  EXPECT_FALSE(RangeStillApplies("\"x\"", kTag));
  // A date is not compared with anything here; it simply isn't the tag, so the range is dropped.
  EXPECT_FALSE(RangeStillApplies("Sat, 01 Jan 2000 00:00:00 GMT", kTag));
}

}  // namespace
}  // namespace tools
