/*
 * Checks how FillResponse turns the outcome of a transfer into the record that callbacks receive.
 * Outcomes are built by hand from a status, a header list and a body, so no network is involved.
 * The record is filled in stages: the answer message and its content come first, then the media
 * type decides whether the status, headers and length follow. A transfer that fails therefore
 * leaves everything empty, while an answer without a media type stops halfway. The remaining tests
 * cover how header values are read, ordered and merged, and what copies of a record share.
 */
#include "net/response_filler.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/header.h"

namespace Tavik::Net {
namespace {

// Writes the headers in the order, spelling and spacing given, so a case can probe duplicates, odd
// case and stray blanks. The phrase "Reason" is fixed, and one test looks for it in the parsed
// message.
TransferOutcome Answer(int status, const std::vector<Header>& headers, std::string body) {
  TransferOutcome outcome;
  outcome.completed = true;
  outcome.status_code = status;
  outcome.header_block = "HTTP/1.1 " + std::to_string(status) + " Reason\r\n";
  for (const auto& h : headers) outcome.header_block += h.Key + ": " + h.Value + "\r\n";
  // The blank line that ends an HTTP header block.
  outcome.header_block += "\r\n";
  outcome.body = Bytes(std::move(body));
  return outcome;
}

TEST(FillResponse, FailedTransferLeavesEverythingZeroOrNull) {
  // Used as it comes, without the completed flag that Answer sets.
  const auto record = FillResponse(TransferOutcome{});
  EXPECT_EQ(record.rcode, ResultCode::Timeout);
  EXPECT_EQ(record.statusCode, 0);
  EXPECT_EQ(record.message, nullptr);
  EXPECT_TRUE(record.content.IsNull());
  EXPECT_EQ(record.headers, nullptr);
  EXPECT_EQ(record.contentType, std::nullopt);
  EXPECT_EQ(record.contentLength, 0);
}

TEST(FillResponse, MissingMediaTypeFailsAfterMessageAndContent) {
  struct Case {
    const char* name;
    std::vector<Header> headers;
  };
  // The media type is what stands before the first ';', without surrounding blanks. In all three
  // cases that leaves nothing: there is no header, no text before the ';', or just spaces.
  const Case cases[] = {
      {"no Content-Type", {{"Content-Length", "5"}, {"Server", "t"}}},
      {"parameters only", {{"Content-Type", "; charset=utf-8"}}},
      {"blank", {{"Content-Type", "  "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = FillResponse(Answer(200, c.headers, "hello"));
    EXPECT_EQ(record.rcode, ResultCode::Timeout);
    // Stops the test here if there is no message, since the next lines dereference it.
    ASSERT_NE(record.message, nullptr);
    EXPECT_EQ(record.message->StatusCode(), 200);
    EXPECT_EQ(record.message->ReasonPhrase(), "Reason");
    EXPECT_EQ(record.message->ReadAsString(), "hello");
    EXPECT_EQ(record.content.View(), "hello");
    // The status stays 0 although the message itself says 200, and the length stays 0 although the
    // body has 5 bytes. Code that looks at the record alone sees a failure; the details are in the
    // message.
    EXPECT_EQ(record.statusCode, 0);
    EXPECT_EQ(record.contentType, std::nullopt);
    EXPECT_EQ(record.contentLength, 0);
    EXPECT_EQ(record.headers, nullptr);
  }
}

TEST(FillResponse, ContentTypeAndLength) {
  struct Case {
    std::vector<Header> headers;
    std::string body;
    std::string type;
    int64_t length;
  };
  // In the second case the value is cut at the first ';' to " application/json " and then trimmed.
  // Of two Content-Type headers the first counts. For the length, " 7 " is trimmed and accepted,
  // while "12x" and "-3" are rejected, so the body is measured instead: 5 and 2 bytes.
  const Case cases[] = {
      {{{"Content-Type", "text/html; charset=utf-8"}}, "abc", "text/html", 3},
      {{{"content-type", " application/json ;charset=UTF-8;x=y"}}, "", "application/json", 0},
      {{{"Content-Type", "image/png"}, {"Content-Type", "text/plain"}}, "x", "image/png", 1},
      // A CR inside a header line is no part of the media type.
      {{{"Content-Type", "text/plain\r; charset=utf-8"}}, "x", "text/plain", 1},
      // Declared length wins over the measured one (a HEAD-like answer).
      {{{"Content-Type", "a/b"}, {"Content-Length", "1234"}}, "", "a/b", 1234},
      {{{"Content-Type", "a/b"}, {"Content-Length", " 7 "}}, "1234567", "a/b", 7},
      // A length that does not parse is no declaration.
      {{{"Content-Type", "a/b"}, {"Content-Length", "12x"}}, "12345", "a/b", 5},
      {{{"Content-Type", "a/b"}, {"Content-Length", "-3"}}, "12", "a/b", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headers.front().Value);
    const auto record = FillResponse(Answer(200, c.headers, c.body));
    EXPECT_EQ(record.rcode, ResultCode::Success);
    EXPECT_EQ(record.contentType, c.type);
    EXPECT_EQ(record.contentLength, c.length);
  }
}

TEST(FillResponse, StatusPassesThroughUnjudged) {
  // A 404 or 500 is still a Success: rcode tells whether a usable answer arrived, and judging the
  // status is left to the caller.
  for (int status : {200, 204, 301, 404, 500, 599}) {
    const auto record = FillResponse(Answer(status, {{"Content-Type", "text/plain"}}, "body"));
    EXPECT_EQ(record.rcode, ResultCode::Success) << status;
    EXPECT_EQ(record.statusCode, status);
    EXPECT_EQ(record.content.View(), "body");
  }
}

TEST(FillResponse, HeadersListResponseHeadersBeforeContentHeaders) {
  const auto record = FillResponse(Answer(200,
                                          {{"Content-Type", "text/plain"},
                                           {"X-One", "1"},
                                           {"Content-Length", "4"},
                                           {"x-one", "2"},
                                           {"Last-Modified", "yesterday"},
                                           {"Date", "today"}},
                                          "body"));
  ASSERT_NE(record.headers, nullptr);
  // X-One and Date come first, then the three content headers, each group in order of arrival. The
  // later "x-one" adds no name of its own: it joins the first entry, which keeps its spelling.
  EXPECT_EQ(record.headers->Names(), (std::vector<std::string>{"X-One", "Date", "Content-Type",
                                                               "Content-Length", "Last-Modified"}));
  // Lookup ignores case, and repeated values are joined with a comma in order of arrival.
  EXPECT_EQ(record.headers->Get("X-ONE"), "1,2");
  // The answer keeps the two groups apart.
  EXPECT_TRUE(record.message->Headers().Contains("Date"));
  EXPECT_FALSE(record.message->Headers().Contains("Content-Type"));
  EXPECT_TRUE(record.message->ContentHeaders().Contains("Last-Modified"));
}

TEST(FillResponse, CopiesShareTheBodyAndStayIndependent) {
  const auto record = FillResponse(Answer(200, {{"Content-Type", "text/plain"}}, "shared body"));
  // Record and message refer to one buffer, so a large body is not held twice.
  EXPECT_TRUE(record.content.SharesStorageWith(record.message->ReadAsBytes()));
  // The answer's body reads the same any number of times.
  EXPECT_EQ(record.message->ReadAsString(), "shared body");
  EXPECT_EQ(record.message->ReadAsBytes().View(), "shared body");

  LuaResponse copy = record;
  EXPECT_TRUE(copy.content.SharesStorageWith(record.content));
  // Gives the copy a new buffer and does not write into the shared one, so the original and both
  // messages still read "shared body".
  copy.content = Bytes("changed");
  copy.rcode = 7;
  copy.contentType = "x/y";
  EXPECT_EQ(record.content.View(), "shared body");
  EXPECT_EQ(record.rcode, 0);
  EXPECT_EQ(record.contentType, "text/plain");
  EXPECT_EQ(copy.message->ReadAsString(), "shared body");
}

}  // namespace
}  // namespace Tavik::Net
