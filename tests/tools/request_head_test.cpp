// Where a request head ends as its bytes arrive, and its limit.

#include "tools/request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace tools {
namespace {

using State = RequestHeadScanner::State;

// Each input goes through two scanners, one fed whole and one fed byte by byte, and both must
// reach the same state and length. How the bytes were split must not matter.
TEST(RequestHead, EndsAtTheFirstEmptyLineAfterTheRequestLine) {
  struct Case {
    const char* name;
    std::string bytes;
    State state;
    size_t length;  // when complete
  };
  const std::string head = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  // Lengths count the line ends: without fields it is 16 bytes of request line plus 2 for the
  // empty line, 18. The request line ended by a bare line feed is 15 + 1 = 16, so the head
  // completes there and the Host line is not counted.
  const Case cases[] = {
      {"a head", head, State::kComplete, head.size()},
      {"followed by a body", head + "body", State::kComplete, head.size()},
      {"followed by the next request", head + head, State::kComplete, head.size()},
      {"without fields", "GET / HTTP/1.1\r\n\r\n", State::kComplete, 18},
      {"cut short", "GET /a HTTP/1.1\r\nHost: x\r\n", State::kIncomplete, 0},
      {"the request line only", "GET /a HTTP/1.1\r\n", State::kIncomplete, 0},
      // Lines the library skips do not end the head.
      {"a bare line feed", "GET /a HTTP/1.1\r\nHost: x\r\n\n", State::kIncomplete, 0},
      {"a carriage return alone", "GET /a HTTP/1.1\r\nHost: x\r\n\r", State::kIncomplete, 0},
      // The library refuses such a request line at once.
      {"a request line with a bare line feed", "GET /a HTTP/1.1\nHost: x\n\n", State::kComplete,
       16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RequestHeadScanner whole;
    EXPECT_EQ(whole.Feed(c.bytes), c.state);
    RequestHeadScanner bytewise;  // the same, arriving a byte at a time
    // Bytes after the end of the head are fed too, so a body or a second request must leave the
    // finished result as it was.
    for (char byte : c.bytes) bytewise.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(bytewise.Current(), c.state);
    if (c.state != State::kComplete) continue;
    EXPECT_EQ(whole.Length(), c.length);
    EXPECT_EQ(bytewise.Length(), c.length);
  }
}

TEST(RequestHead, MoreBytesOrFieldsThanTheLimitAreTooLarge) {
  constexpr RequestHeadLimit kLimit{64, 3};
  const std::string request_line = "GET / HTTP/1.1\r\n";  // 16 bytes
  const auto fields = [](size_t n) {
    std::string text;
    // A field is 7 bytes only while its index has one digit, so n must stay at 10 or below.
    for (size_t i = 0; i < n; ++i) text += "F" + std::to_string(i) + ": v\r\n";  // 7 bytes
    return text;
  };
  struct Case {
    const char* name;
    std::string bytes;
    State state;
    size_t length;
  };
  // Three fields give 16 + 3 * 7 + 2 = 39. The fourth field ends at 16 + 4 * 7 = 44, where the
  // scan stops whether or not an empty line follows. For the byte limit, 16 + 3 + 41 + 4 is
  // exactly 64; one more x makes 65, and the length stays at 64.
  const Case cases[] = {
      {"as many fields as allowed", request_line + fields(3) + "\r\n", State::kComplete, 39},
      {"one field more", request_line + fields(4) + "\r\n", State::kTooLarge, 44},
      {"one field more, unended", request_line + fields(4), State::kTooLarge, 44},
      {"exactly the bytes allowed", request_line + "A: " + std::string(41, 'x') + "\r\n\r\n",
       State::kComplete, 64},
      {"a byte more", request_line + "A: " + std::string(42, 'x') + "\r\n\r\n", State::kTooLarge,
       64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RequestHeadScanner scanner(kLimit);
    EXPECT_EQ(scanner.Feed(c.bytes), c.state);
    // Unlike the test above, the length is checked for refused heads as well: it tells where the
    // scanner gave up.
    EXPECT_EQ(scanner.Length(), c.length);
    // Further bytes change nothing.
    EXPECT_EQ(scanner.Feed("\r\n\r\n"), c.state);
    EXPECT_EQ(scanner.Length(), c.length);
  }
}

}  // namespace
}  // namespace tools
