/*
 * Feeds raw header blocks to ParseHeaderBlock and compares the reason phrase and the header list
 * it returns. A block may hold several answers in a row, and only the last one may leave a trace
 * in the result. Malformed lines are skipped or tidied and do not make the parse fail.
 */
#include "net/header_block.h"

#include <gtest/gtest.h>

namespace Tavik::Net {
namespace {

using namespace std::string_view_literals;

TEST(ParseHeaderBlock, OnlyTheLastAnswerCounts) {
  struct Case {
    const char* name;
    // A view with its own length, so that the case with a NUL inside can pass its whole block; a
    // plain C string would end there.
    std::string_view block;
    std::string reason;
    std::vector<Header> headers;
  };
  // A folded line is joined to the value before it with one space, whatever its indent: "one", "
  // two" and "\tthree" give "one two three".
  const Case cases[] = {
      {"plain", "HTTP/1.1 200 OK\r\nA: 1\r\nB:2\r\n\r\n", "OK", {{"A", "1"}, {"B", "2"}}},
      {"interim answer first",
       "HTTP/1.1 100 Continue\r\nX-Early: y\r\n\r\nHTTP/1.1 201 Created\r\nA: 1\r\n\r\n",
       "Created",
       {{"A", "1"}}},
      {"reason with spaces", "HTTP/1.1 404 Not Found Here\r\n\r\n", "Not Found Here", {}},
      {"no reason (HTTP/2)",
       "HTTP/2 200\r\ncontent-type: a/b\r\n\r\n",
       "",
       {{"content-type", "a/b"}}},
      {"bare LF line ends", "HTTP/1.1 200 OK\nA: 1\nB: 2\n\n", "OK", {{"A", "1"}, {"B", "2"}}},
      {"folded value",
       "HTTP/1.1 200 OK\r\nA: one\r\n  two\r\n\tthree\r\nB: x\r\n\r\n",
       "OK",
       {{"A", "one two three"}, {"B", "x"}}},
      {"values trimmed, empty kept",
       "HTTP/1.1 200 OK\r\nA:   spaced  \r\nE:\r\n\r\n",
       "OK",
       {{"A", "spaced"}, {"E", ""}}},
      {"lines without a name skipped",
       "HTTP/1.1 200 OK\r\nnonsense\r\n: novalue\r\nA: 1\r\n\r\n",
       "OK",
       {{"A", "1"}}},
      {"repeated names kept apart",
       "HTTP/1.1 200 OK\r\nA: 1\r\na: 2\r\n\r\n",
       "OK",
       {{"A", "1"}, {"a", "2"}}},
      // Only spaces and tabs are trimmed; a CR that ends no line and a NUL
      // become spaces wherever they stand.
      {"stray CR and NUL",
       "HTTP/1.1 200 OK\r\nA: a\rb\r\r\nB:\t\0x \r\nC: \r\r\n\r\n"sv,
       "OK",
       {{"A", "a b"}, {"B", "x"}, {"C", ""}}},
      {"colon inside the value",
       "HTTP/1.1 200 OK\r\nLocation: http://h:1/p\r\n\r\n",
       "OK",
       {{"Location", "http://h:1/p"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ParseHeaderBlock(c.block);
    EXPECT_EQ(parsed.reason_phrase, c.reason);
    // The comparison covers order and spelling, so "A" and "a" must stay two entries.
    EXPECT_EQ(parsed.headers, c.headers);
  }
}

}  // namespace
}  // namespace Tavik::Net
