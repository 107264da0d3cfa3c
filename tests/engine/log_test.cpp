// What the log writes: text as given, except control characters (line feed
// and tab keep their meaning) and bytes that are not valid UTF-8, which
// become "\xHH", so raw bytes cannot move the cursor, recolour the terminal
// or break a reader of the log.

#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogCapture;

TEST(LogTest, ControlCharactersAndInvalidUtf8AreEscapedWhereTheyAre) {
  struct Case {
    std::string given, written;
  };
  const Case cases[] = {
      {"plain ASCII, ~ and \\ stay", "plain ASCII, ~ and \\ stay"},
      {"UTF-8 stays: é 魔法 🚀", "UTF-8 stays: é 魔法 🚀"},
      {"lines\nand\tcolumns stay", "lines\nand\tcolumns stay"},
      {"a terminal colour \x1b[31m", "a terminal colour \\x1b[31m"},
      {"return\rbell\adelete\x7f", "return\\x0dbell\\x07delete\\x7f"},
      {std::string("a NUL \0 byte", 12), "a NUL \\x00 byte"},
      {"a C1 control \xc2\x9b and \xc2\xa0 (no-break space)",
       "a C1 control \\xc2\\x9b and \xc2\xa0 (no-break space)"},
      {"stray \xff and \x80 bytes", "stray \\xff and \\x80 bytes"},
      {"overlong \xc0\xaf slash", "overlong \\xc0\\xaf slash"},
      {"surrogate \xed\xa0\x80 half", "surrogate \\xed\\xa0\\x80 half"},
      {"cut short \xe9\xad", "cut short \\xe9\\xad"},
      {"beyond U+10FFFF \xf4\x90\x80\x80", "beyond U+10FFFF \\xf4\\x90\\x80\\x80"},
  };
  LogCapture capture;
  for (const Case& c : cases) {
    Log::Line(c.given);
    Log::Error(c.given);
  }
  std::vector<std::string> written;
  for (const Case& c : cases) written.push_back(c.written);
  EXPECT_EQ(capture.Lines(), written);
  EXPECT_EQ(capture.Errors(), written);
}

}  // namespace
