// A request that accepts a compressed answer: it names gzip, and the record
// holds the decoded body, limits included; one that does not is left as it
// was (no Accept-Encoding, bodies as they come).

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "net/http_client.h"
#include "tests/net/loopback_server.h"
#include "tests/net/pump.h"
#include "tests/net/raw_server.h"

namespace Tavik::Net {
namespace {

using net_test::LoopbackServer;
using net_test::PumpUntil;
using net_test::RawConnection;
using net_test::RawServer;

std::string RepeatedText(size_t n) {
  std::string text;
  while (text.size() < n) text += "local function f(x) return x * 2 end\n";
  return text.substr(0, n);
}

class CompressedAnswer : public ::testing::Test {
 protected:
  CompressedAnswer() {
    // The test server compresses text for a client that accepts gzip.
    server.Routes().Get("/text", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      accept_encoding = req.get_header_value("Accept-Encoding");
      res.set_content(text, "text/plain");
    });
    server.Start();
  }

  LuaResponse Send(const std::string& url, bool accept, std::optional<int64_t> limit = {}) {
    HttpRequest request("GET", url);
    if (accept) request.AcceptCompressedAnswer();
    if (limit) request.LimitResponseBody(*limit);
    std::optional<LuaResponse> got;
    client.Send(std::move(request), 30000, [&](LuaResponse r) { got = std::move(r); });
    EXPECT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
    return got.value_or(LuaResponse{});
  }
  std::string SeenAcceptEncoding() {
    std::lock_guard lock(mutex);
    return accept_encoding;
  }

  const std::string text = RepeatedText(40000);
  std::mutex mutex;
  std::string accept_encoding;
  LoopbackServer server;
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client{queue};
};

TEST_F(CompressedAnswer, TheBodyArrivesDecodedOnlyWhenAsked) {
  LuaResponse plain = Send(server.Url("/text"), false);
  ASSERT_EQ(plain.rcode, ResultCode::Success);
  EXPECT_EQ(SeenAcceptEncoding(), "");
  EXPECT_EQ(plain.content.View(), text);
  EXPECT_EQ(plain.headers->Values("Content-Encoding").size(), 0u);

  LuaResponse decoded = Send(server.Url("/text"), true);
  ASSERT_EQ(decoded.rcode, ResultCode::Success);
  EXPECT_EQ(SeenAcceptEncoding(), "gzip");
  EXPECT_EQ(decoded.content.View(), text);
  EXPECT_EQ(decoded.message->ReadAsBytes().View(), text);
  // The headers are the server's: the body came compressed, and much smaller.
  ASSERT_EQ(decoded.headers->Values("Content-Encoding").size(), 1u);
  EXPECT_EQ(decoded.headers->Values("Content-Encoding")[0], "gzip");
  EXPECT_LT(decoded.contentLength, 2000);
}

TEST_F(CompressedAnswer, LimitsHoldTheDecodedBytesAndBadDataFails) {
  // Well under 1 KiB compressed, 40,000 bytes decoded.
  EXPECT_EQ(Send(server.Url("/text"), true, 1000).rcode, ResultCode::Timeout);
  EXPECT_EQ(Send(server.Url("/text"), true, 40000).rcode, ResultCode::Success);

  const std::string not_gzip = "these bytes are no gzip data";
  RawServer raw([&](RawConnection& c) {
    c.ReadRequestHead();
    c.Write(
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
        "Content-Encoding: gzip\r\nContent-Length: " +
        std::to_string(not_gzip.size()) + "\r\nConnection: close\r\n\r\n" + not_gzip);
  });
  EXPECT_EQ(Send(raw.Url("/"), true).rcode, ResultCode::Timeout);
  // A request that did not ask takes the bytes as they are, as before.
  const LuaResponse as_sent = Send(raw.Url("/"), false);
  EXPECT_EQ(as_sent.rcode, ResultCode::Success);
  EXPECT_EQ(as_sent.content.View(), not_gzip);
}

}  // namespace
}  // namespace Tavik::Net
