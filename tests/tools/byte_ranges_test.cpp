// Which part of an object a Range field asks for.

#include "tools/byte_ranges.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

using Kind = ByteRangeAnswer::Kind;

TEST(ByteRanges, OneRangeIsServedAndTheRestWhole) {
  struct Case {
    const char* range;
    Kind kind;
    uint64_t first = 0, last = 0;
  };
  constexpr uint64_t kLength = 11;
  const Case cases[] = {
      {"", Kind::kWhole},
      {"bytes=0-0", Kind::kPart, 0, 0},
      {"bytes=10-10", Kind::kPart, 10, 10},
      {"bytes=2-5", Kind::kPart, 2, 5},
      {"bytes=0-100", Kind::kPart, 0, 10},  // the last byte is capped at the end
      {"bytes=0-99999999999999999999999", Kind::kPart, 0, 10},
      {"bytes=3-", Kind::kPart, 3, 10},
      {"bytes=-3", Kind::kPart, 8, 10},
      {"bytes=-100", Kind::kPart, 0, 10},  // a suffix longer than the object
      {"Bytes=1-2", Kind::kPart, 1, 2},    // the unit ignores case
      {"bytes=1-2,", Kind::kPart, 1, 2},   // empty list members are ignored
      {"bytes=, 1-2 ", Kind::kPart, 1, 2},
      {"bytes=11-", Kind::kUnsatisfiable},
      {"bytes=11-20", Kind::kUnsatisfiable},
      {"bytes=99999999999999999999999-", Kind::kUnsatisfiable},
      {"bytes=-0", Kind::kUnsatisfiable},
      // Answered whole: a list, another unit, malformed values.
      {"bytes=0-1,3-4", Kind::kWhole},
      {"bytes=20-30,40-50", Kind::kWhole},
      {"items=0-1", Kind::kWhole},
      {"bytes=5-1", Kind::kWhole},  // the last position before the first
      {"bytes=x", Kind::kWhole},
      {"bytes=-", Kind::kWhole},
      {"bytes=1", Kind::kWhole},
      {"bytes=1-x", Kind::kWhole},
      {"bytes=+1-2", Kind::kWhole},
      {"bytes=--1", Kind::kWhole},
      {"bytes", Kind::kWhole},
      {"bytes=", Kind::kWhole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const ByteRangeAnswer answer = ChooseByteRange(c.range, kLength);
    EXPECT_EQ(answer.kind, c.kind);
    if (c.kind != Kind::kPart) continue;
    EXPECT_EQ(answer.first, c.first);
    EXPECT_EQ(answer.last, c.last);
  }
  // No byte of an empty object can be named.
  EXPECT_EQ(ChooseByteRange("bytes=0-0", 0).kind, Kind::kWhole);
  EXPECT_EQ(ChooseByteRange("bytes=-1", 0).kind, Kind::kWhole);
}

TEST(ByteRanges, ContentRangeNamesThePartOrTheLength) {
  EXPECT_EQ(ContentRangeValue(ChooseByteRange("bytes=0-0", 11), 11), "bytes 0-0/11");
  EXPECT_EQ(ContentRangeValue(ChooseByteRange("bytes=-4", 11), 11), "bytes 7-10/11");
  EXPECT_EQ(ContentRangeValue(ChooseByteRange("bytes=20-30", 11), 11), "bytes */11");
}

}  // namespace
}  // namespace tools
