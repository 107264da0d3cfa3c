// The text size estimate and SetText's number formats.

#include <gtest/gtest.h>

#include <string>

#include "packages/text_format.h"
#include "packages/text_measure.h"

namespace packagestest {
namespace {

using packages::MeasureText;
using packages::TextLayoutSettings;

// One measurement: the text and settings, then the expected width and line count. The expected
// height is worked out from the lines.
struct MeasureCase {
  const char* what;
  std::string text;
  TextLayoutSettings settings;
  float width;
  int lines;
};

// The wrap width is inclusive: "aaaa bbbb" is 20 + 5 + 20 = 45 and fits in 45, so just "cccc"
// moves to line two. At 30 the same words break, and the line is 20 wide because the space at the
// break is dropped. Eight narrow characters stay whole at 40 even when the limit is 20. Three wide
// characters at 25 give two on the first line (20) and one on the second.
TEST(TextMeasureTest, WidthsAndLinesFollowTheAdvances) {
  // At size 10 a narrow character is 5 wide, a wide one 10.
  const MeasureCase cases[] = {
      {"empty", "", {.font_size = 10}, 0, 0},
      {"one line", "abcd", {.font_size = 10}, 20, 1},
      {"widest of two lines", "ab\nabcdef", {.font_size = 10}, 30, 2},
      {"an empty last line counts", "ab\n", {.font_size = 10}, 10, 2},
      {"wide characters", "\xe6\xb0\xb4\xe6\x9c\xa8", {.font_size = 10}, 20, 1},
      {"a malformed byte is one narrow character", "\xff", {.font_size = 10}, 5, 1},
      {"markup takes no room", "<b>ab</b>", {.font_size = 10}, 10, 1},
      {"markup counts without rich text", "<b>", {.font_size = 10, .rich_text = false}, 15, 1},
      {"an unclosed tag is text", "a<b", {.font_size = 10}, 15, 1},
      {"trailing spaces count unwrapped", "ab  ", {.font_size = 10}, 20, 1},
      {"wrapped at spaces",
       "aaaa bbbb cccc",
       {.font_size = 10, .word_wrap = true, .wrap_width = 45},
       45,
       2},
      {"the space at a break takes no room",
       "aaaa bbbb",
       {.font_size = 10, .word_wrap = true, .wrap_width = 30},
       20,
       2},
      {"a word wider than the line stands alone",
       "aaaaaaaa b",
       {.font_size = 10, .word_wrap = true, .wrap_width = 20},
       40,
       2},
      {"wide characters break anywhere",
       "\xe6\xb0\xb4\xe6\x9c\xa8\xe7\x81\xab",
       {.font_size = 10, .word_wrap = true, .wrap_width = 25},
       20,
       2},
      {"no wrapping without a width", "aaaa bbbb", {.font_size = 10, .word_wrap = true}, 45, 1},
  };
  for (const auto& c : cases) {
    const auto extent = MeasureText(c.text, c.settings);
    EXPECT_FLOAT_EQ(extent.width, c.width) << c.what;
    EXPECT_EQ(extent.lines, c.lines) << c.what;
    // Height grows with the line count alone; the 10 is the font size used in every case. Empty
    // text has no lines and so no height.
    EXPECT_FLOAT_EQ(extent.height, c.lines * packages::kLineHeight * 10) << c.what;
  }
}

// The digit after the colon is the number of decimals: 1.5 with {0:2} gives "1.50", and 2.4 with
// {0:0} gives "2". What is not a valid placeholder, such as {1}, {0:x} or an unclosed {0, is
// copied as it stands.
TEST(TextFormatTest, PlaceholdersTakeTheNumber) {
  const struct {
    const char* format;
    double number;
    const char* text;
  } cases[] = {
      {"{0}", 3, "3"},
      {"{0}", -2.5, "-2.5"},
      {"{0}", 0.1, "0.1"},
      {"{0:2}", 1.5, "1.50"},
      {"{0:0}", 2.4, "2"},
      {"{0} of {0}", 7, "7 of 7"},
      {"{1} {0:x} {0", 1, "{1} {0:x} {0"},
      {"{0}", 1e20, "1e+20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(packages::FormatWithNumber(c.format, c.number), c.text) << c.format;
}

}  // namespace
}  // namespace packagestest
