// Client bytes made fit for one log line.

#include "tools/log_text.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(LogText, ControlCharactersAndMalformedUtf8AreEscaped) {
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
    EXPECT_EQ(EscapeForLog(c.text), c.logged);
  }
}

}  // namespace
}  // namespace tools
