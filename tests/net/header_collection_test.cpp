/*
 * Checks that a header collection groups repeated names without regard to case, keeps their values
 * in order of arrival and tells an absent name from an empty value.
 */
#include "net/header_collection.h"

#include <gtest/gtest.h>

namespace Tavik::Net {
namespace {

HeaderCollection Sample() {
  HeaderCollection headers;
  headers.Add("Set-Cookie", "a=1");
  headers.Add("Content-Type", "text/plain");
  headers.Add("set-cookie", "b=2");
  headers.Add("SET-COOKIE", "c=3, d=4");
  return headers;
}

TEST(HeaderCollection, NamesMatchWithoutRegardToCase) {
  const auto headers = Sample();
  for (const char* spelling : {"Set-Cookie", "set-cookie", "SET-COOKIE", "sEt-CoOkIe"}) {
    SCOPED_TRACE(spelling);
    EXPECT_TRUE(headers.Contains(spelling));
    EXPECT_EQ(headers.Values(spelling).size(), 3u);
  }
  // One letter more or less must not match, which rules out comparing by prefix.
  EXPECT_FALSE(headers.Contains("Set-Cookie2"));
  EXPECT_FALSE(headers.Contains("Set-Cooki"));
}

TEST(HeaderCollection, RepeatedNameKeepsValuesInArrivalOrderUnderFirstSpelling) {
  const auto headers = Sample();
  EXPECT_EQ(headers.Values("set-cookie"), (std::vector<std::string>{"a=1", "b=2", "c=3, d=4"}));
  EXPECT_EQ(headers.Names(), (std::vector<std::string>{"Set-Cookie", "Content-Type"}));
  // Counts names, not values: four values were added under two names.
  EXPECT_EQ(headers.Count(), 2u);
}

TEST(HeaderCollection, SingleValueLookupJoinsWithCommas) {
  const auto headers = Sample();
  // The joining comma has no space; the one in "c=3, d=4" belongs to that value. Values keeps them
  // apart where Get cannot.
  EXPECT_EQ(headers.Get("Set-Cookie"), "a=1,b=2,c=3, d=4");
  EXPECT_EQ(headers.Get("content-type"), "text/plain");
  EXPECT_EQ(headers.Get("Location"), std::nullopt);
  EXPECT_TRUE(headers.Values("Location").empty());
}

TEST(HeaderCollection, EmptyValueIsAValue) {
  HeaderCollection headers;
  headers.Add("X-Empty", "");
  EXPECT_TRUE(headers.Contains("x-empty"));
  EXPECT_EQ(headers.Get("X-Empty"), "");
  headers.Add("X-Empty", "");
  // Two empty values with the joining comma between them.
  EXPECT_EQ(headers.Get("X-Empty"), ",");
}

}  // namespace
}  // namespace Tavik::Net
