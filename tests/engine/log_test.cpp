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

// A server log keeps a client's bytes inside their line.
TEST(LogTest, OneLineEscapingAlsoEscapesLineBreaksAndTheBackslash) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"/objects/abc?x=1 ~", "/objects/abc?x=1 ~"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a\r\nGET /forged 200", "a\\x0d\\x0aGET /forged 200"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\x5cslash"},  // so an escape in the log is always ours
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},          // U+009B, a C1 control
      {"\xc2\xa0", "\xc2\xa0"},  // U+00A0 is printable
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc0\xaf", "\\xc0\\xaf"},  // an overlong '/'
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"\x80lone", "\\x80lone"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    EXPECT_EQ(engine::Log::EscapedOneLine(c.text), c.logged);
  }
}

}  // namespace
