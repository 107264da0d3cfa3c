// Exchanges through the HTTP client against real servers on loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/log.h"
#include "net/http_client.h"
#include "net/lua_request_builder.h"
#include "tests/net/loopback_server.h"
#include "tests/net/pump.h"
#include "tests/net/raw_server.h"
#include "tests/net/test_certificate.h"

namespace Tavik::Net {
namespace {

using net_test::LoopbackServer;
using net_test::PumpUntil;
using net_test::RawConnection;
using net_test::RawServer;

constexpr int32_t kGenerous = 30000;  // a time-out no healthy exchange here reaches

// What a test sees when its callback never ran.
LuaResponse NoCallback() {
  LuaResponse none;
  // Neither of the codes the tests expect, so a lost callback cannot pass for a success or an
  // ordinary failure.
  none.rcode = 99;
  return none;
}

// Until every exchange has been handed to the queue (hang guard only).
bool WaitIdle(const HttpClient& client) {
  // Polls against a steady clock, which changes to the system time do not move. Idle means only
  // that the exchanges have ended; their callbacks may still be waiting in the queue.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (client.InFlight() != 0) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// What the server saw of the last request.
struct Seen {
  // The fields are written on the server's threads and read by the test, so both methods take this
  // lock.
  std::mutex mutex;
  std::string method;
  std::string body;
  std::string target;
  httplib::Headers headers;
  int remote_port = -1;
  // The one field that adds up over requests; the others are overwritten by each new one, so a
  // test can also tell that nothing arrived.
  int count = 0;

  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex);
    method = req.method;
    body = req.body;
    target = req.target;
    headers = req.headers;
    remote_port = req.remote_port;
    ++count;
  }
  // Returns copies, so the caller holds no reference into the map once the lock is released. The
  // map of httplib compares names without regard to case; a name that was not sent gives an empty
  // list.
  std::vector<std::string> Values(const std::string& name) {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    auto range = headers.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
  }
};

// Fixture with a loopback server and a client that share nothing but the network. An answer
// travels from the client's worker into queue, and the callback runs when the test thread drains
// that queue, so tests read what their callbacks wrote without a lock.
class HttpExchange : public ::testing::Test {
 protected:
  HttpExchange() {
    // Answers a fixed "ok" and does not send the request back; what arrived is read from seen.
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      seen.Record(req);
      res.set_content("ok", "text/plain");
    };
    server.Routes().Get("/echo", echo);
    server.Routes().Post("/echo", echo);
    server.Routes().Put("/echo", echo);
    // The status comes from the path: /status/404 answers 404 with the body "error body 404".
    server.Routes().Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error body " + std::string(req.matches[1]), "text/plain");
    });
    server.Routes().Get("/charset", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<p>hi</p>", "text/html; charset=utf-8");
    });
    // Records the request, then blocks until the test opens the gate. This lets a test act while
    // an exchange is certain to be under way.
    server.Routes().Get("/held", [this](const httplib::Request& req, httplib::Response& res) {
      seen.Record(req);
      server.gate().Wait();
      res.set_content("held answer", "text/plain");
    });
    server.Routes().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("fast answer", "text/plain");
    });
    server.Routes().Get("/old", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/new");
      res.set_content("moved", "text/plain");  // not part of the final body
    });
    server.Routes().Get("/new", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Final", "yes");
      res.set_content("new place", "text/plain");
    });
    // Sends the client from http to a local file, which it must refuse to open.
    server.Routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // Started last, when every route is in place.
    server.Start();
  }

  HttpRequest Get(std::string_view path) { return HttpRequest("GET", server.Url(path)); }

  // Sends and drains the queue until the callback ran.
  LuaResponse SendAndWait(HttpRequest request, int32_t timeout_ms = kGenerous) {
    std::optional<LuaResponse> got;
    // The callback writes to a local of this call, which works because the wait below stays here
    // until the callback has run.
    client->Send(std::move(request), timeout_ms, [&](LuaResponse r) { got = std::move(r); });
    EXPECT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); })) << "no callback";
    return got.value_or(NoCallback());
  }

  // Declared first: destroyed after the client, whose connections close first.
  Seen seen;
  LoopbackServer server;
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  // Held by pointer so that a test can destroy the client in the middle of an exchange.
  std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>(queue);
};

// For requests that come from Lua only the exact spelling "POST" sends a body. Any other method,
// even "post", "PUT" or an empty one, goes out as GET and its content is dropped.
TEST_F(HttpExchange, LuaMethodRulesAsTheServerSeesThem) {
  struct Case {
    std::string method;
    Bytes content;
    std::string server_method;
    std::string server_body;
  };
  // 5 MiB, or 5,242,880 bytes: large enough that libcurl by default would announce the upload with
  // an Expect header, which must not appear here.
  const std::string big(5 << 20, 'b');
  const Case cases[] = {
      {"POST", Bytes("{\"a\":1}"), "POST", "{\"a\":1}"},
      {"POST", Bytes(big), "POST", big},
      {"POST", Bytes(""), "POST", ""},
      {"post", Bytes("not sent"), "GET", ""},
      {"PUT", Bytes("not sent"), "GET", ""},
      {"DELETE", Bytes("not sent"), "GET", ""},
      {"", Bytes("not sent"), "GET", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("method \"" + c.method + "\"");
    const auto record = SendAndWait(
        BuildRequest(LuaRequest{c.method, server.Url("/echo"), MakeHeaders(), c.content}));
    EXPECT_EQ(record.rcode, ResultCode::Success);
    EXPECT_EQ(seen.method, c.server_method);
    // The sizes are compared first, and the bodies inside EXPECT_TRUE, so a failure does not print
    // megabytes of text.
    EXPECT_EQ(seen.body.size(), c.server_body.size());
    EXPECT_TRUE(seen.body == c.server_body);
    // The client adds no content type and no headers of its own.
    EXPECT_TRUE(seen.Values("Content-Type").empty());
    EXPECT_TRUE(seen.Values("Accept").empty());
    EXPECT_TRUE(seen.Values("Expect").empty());
    // An empty POST must still declare its length, as 0.
    if (c.server_method == "POST") {
      EXPECT_EQ(seen.Values("Content-Length"),
                std::vector<std::string>{std::to_string(c.server_body.size())});
    }
  }
}

// A request built directly is not subject to the Lua method rules: PUT stays PUT and keeps its
// body, where BuildRequest would have turned it into a GET.
TEST_F(HttpExchange, PreparedRequestKeepsItsMethodBodyAndContentHeaders) {
  HttpRequest request("PUT", server.Url("/echo"));
  request.AddHeader("X-Trace", "t1");
  request.SetContent(HttpContent::Text("{\"open_version\":\"1\"}", "application/json"));
  EXPECT_EQ(SendAndWait(std::move(request)).rcode, ResultCode::Success);
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.body, "{\"open_version\":\"1\"}");
  // HttpContent::Text adds the charset to the media type it was given.
  EXPECT_EQ(seen.Values("Content-Type"),
            std::vector<std::string>{"application/json; charset=utf-8"});
  EXPECT_EQ(seen.Values("X-Trace"), std::vector<std::string>{"t1"});
}

TEST_F(HttpExchange, UrlWithSpacesAndTextGoesOutEscaped) {
  const auto record =
      SendAndWait(HttpRequest("GET", server.Url("/echo?model=SM G960F&n=\xe5\xbc\xa0")));
  EXPECT_EQ(record.rcode, ResultCode::Success);
  std::lock_guard lock(seen.mutex);
  // A space becomes %20 and each byte of the UTF-8 text is escaped by itself, while the separators
  // ?, = and & stay as they are.
  EXPECT_EQ(seen.target, "/echo?model=SM%20G960F&n=%E5%BC%A0");
}

TEST_F(HttpExchange, ErrorStatusesPassThroughWithTheirBodies) {
  for (int status : {404, 500, 503}) {
    const auto record = SendAndWait(Get("/status/" + std::to_string(status)));
    // rcode tells whether an answer arrived, not whether the server was content: a 404 or 500 is a
    // success here, and the caller has to look at statusCode.
    EXPECT_EQ(record.rcode, ResultCode::Success) << status;
    EXPECT_EQ(record.statusCode, status);
    EXPECT_EQ(record.content.View(), "error body " + std::to_string(status));
    // An assertion, because the next line follows the pointer.
    ASSERT_NE(record.message, nullptr);
    EXPECT_EQ(record.message->StatusCode(), status);
  }
}

TEST_F(HttpExchange, ContentTypeLosesItsCharset) {
  const auto record = SendAndWait(Get("/charset"));
  EXPECT_EQ(record.rcode, ResultCode::Success);
  // Only the short field drops the parameter; the header itself keeps the full value.
  EXPECT_EQ(record.contentType, "text/html");
  EXPECT_EQ(record.headers->Get("Content-Type"), "text/html; charset=utf-8");
  // The 9 bytes of "<p>hi</p>": 3 for the opening tag, 2 for the text and 4 for the closing tag.
  EXPECT_EQ(record.contentLength, 9);
}

TEST_F(HttpExchange, RedirectsAreFollowedToHttpOnly) {
  const auto record = SendAndWait(Get("/old"));
  EXPECT_EQ(record.rcode, ResultCode::Success);
  // The status of the redirect itself never reaches the caller, and neither does its "moved" body.
  EXPECT_EQ(record.statusCode, 200);
  EXPECT_EQ(record.content.View(), "new place");
  // Only the final answer's headers.
  EXPECT_EQ(record.headers->Get("X-Final"), "yes");
  EXPECT_FALSE(record.headers->Contains("Location"));

  const auto to_file = SendAndWait(Get("/to-file"));
  // Timeout is the code for every kind of failed exchange, not just for one that ran out of time.
  EXPECT_EQ(to_file.rcode, ResultCode::Timeout);
  EXPECT_TRUE(to_file.content.IsNull());
}

TEST_F(HttpExchange, ConnectionsAreReused) {
  std::set<int> ports;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(SendAndWait(Get("/echo")).rcode, ResultCode::Success);
    // The port is the client's end of the connection. Three requests, one after another, from a
    // single port means that they shared one connection.
    ports.insert(seen.remote_port);
  }
  EXPECT_EQ(ports.size(), 1u);
}

TEST_F(HttpExchange, LaterRequestThatAnswersFirstCallsBackFirst) {
  std::vector<std::string> order;
  client->Send(Get("/held"), kGenerous, [&](LuaResponse r) { order.push_back(r.content.data()); });
  // Without this wait the second request could reach the server first, and the order seen below
  // would prove nothing.
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  client->Send(Get("/fast"), kGenerous, [&](LuaResponse r) { order.push_back(r.content.data()); });
  // The gate is still closed, so the one answer that can arrive here is the fast one.
  ASSERT_TRUE(PumpUntil(*queue, [&] { return order.size() == 1; }));
  EXPECT_EQ(order, std::vector<std::string>{"fast answer"});
  server.gate().Open();
  ASSERT_TRUE(PumpUntil(*queue, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"fast answer", "held answer"}));
}

TEST_F(HttpExchange, CallbacksRunOnlyWhereTheQueueIsDrained) {
  // Odd numbers go to /fast and even ones to /echo, so 12 exchanges use each route.
  constexpr int kCount = 24;
  std::atomic<int> called{0};
  std::set<std::thread::id> threads;
  for (int i = 0; i < kCount; ++i)
    client->Send(Get(i % 2 ? "/fast" : "/echo"), kGenerous, [&](LuaResponse r) {
      EXPECT_EQ(r.rcode, ResultCode::Success);
      // A plain set is enough as long as the callbacks all run on the draining thread, which is
      // what the test goes on to check.
      threads.insert(std::this_thread::get_id());
      ++called;
    });
  // Every exchange ends on the worker; nothing runs until the queue is drained.
  ASSERT_TRUE(WaitIdle(*client));
  // All 24 exchanges are over by now, yet their results only wait in the queue; one RunPending()
  // call then delivers the lot on this thread.
  EXPECT_EQ(called, 0);
  EXPECT_EQ(queue->PendingCount(), static_cast<size_t>(kCount));
  queue->RunPending();
  EXPECT_EQ(called, kCount);
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(HttpExchange, AbsentCallbackStillSendsAndReportsNothing) {
  client->Send(Get("/echo"), kGenerous, nullptr);
  ASSERT_TRUE(WaitIdle(*client));
  EXPECT_EQ(seen.count, 1);
  // With no callback to run, nothing is put into the queue either, although the server did get the
  // request.
  EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(HttpExchange, ExchangeOutlivesItsClient) {
  std::optional<LuaResponse> got;
  client->Send(Get("/held"), kGenerous, [&](LuaResponse r) { got = std::move(r); });
  // The request must have reached the server before the client goes, or the test would not cover
  // an exchange under way.
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  // Destroying the client neither cancels the exchange nor waits for it. The answer still arrives
  // through the queue, which the test holds as well.
  client.reset();
  server.gate().Open();
  ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
  EXPECT_EQ(got->rcode, ResultCode::Success);
  EXPECT_EQ(got->content.View(), "held answer");
}

TEST_F(HttpExchange, TimeOutBelowOneMillisecondFailsBeforeSendReturns) {
  // Zero and negative values alike are refused; none of them means "no limit".
  for (int32_t timeout : {0, -1, -60000}) {
    std::optional<LuaResponse> got;
    client->Send(Get("/echo"), timeout, [&](LuaResponse r) { got = std::move(r); });
    // The queue was not drained, so the callback must have run inside Send(). This is the
    // exception to the rule that callbacks run from the queue, and callers must be ready for it.
    ASSERT_TRUE(got.has_value()) << timeout;
    EXPECT_EQ(got->rcode, ResultCode::Timeout);
    EXPECT_EQ(got->message, nullptr);
  }
  EXPECT_EQ(queue->PendingCount(), 0u);
  // The request was never sent.
  EXPECT_EQ(seen.count, 0);
}

TEST_F(HttpExchange, ErrorInOneCallbackDoesNotDisturbOthers) {
  engine::LogCapture log;
  bool second_ran = false;
  client->Send(Get("/echo"), kGenerous,
               [](LuaResponse) { throw std::runtime_error("callback failed"); });
  // The throwing callback is put into the queue before the second request is sent, so it is
  // certain to run first.
  ASSERT_TRUE(WaitIdle(*client));
  client->Send(Get("/fast"), kGenerous,
               [&](LuaResponse r) { second_ran = r.rcode == ResultCode::Success; });
  ASSERT_TRUE(PumpUntil(*queue, [&] { return second_ran; }));
  // The exception ends in the log and does not pass out of the drain, where it would keep later
  // callbacks from running.
  EXPECT_TRUE(log.Contains("callback failed"));
}

// ---------------------------------------------------------------- failures

TEST(HttpFailure, NoAnswerGivesMinusOneAndNothingElse) {
  struct Case {
    const char* name;
    RawServer::Handler handler;
  };
  // Each handler breaks the exchange at a different point: before the answer, inside the body, or
  // with bytes that are not HTTP at all. The caller must not be able to tell them apart.
  const Case cases[] = {
      {"silent server",
       [](RawConnection& c) {
         c.ReadRequestHead();
         c.ReadRequestHead();  // returns when the client gives up
       }},
      {"stall in the middle of the body",
       [](RawConnection& c) {
         c.ReadRequestHead();
         c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\nhalf");
         // Keeps the connection open with 4 of the 100 declared bytes sent, so only the client's
         // time-out can end the wait.
         c.ReadRequestHead();
       }},
      {"reset in the middle of the body",
       [](RawConnection& c) {
         c.ReadRequestHead();
         c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n");
         // Part of the body gets through before the reset; these 1,000 bytes must not show up in
         // the result.
         c.Write(std::string(1000, 'x'));
         c.Reset();
       }},
      {"close in the middle of the body",
       [](RawConnection& c) {
         c.ReadRequestHead();
         // The handler returns after 2 of 100,000 bytes, and the connection closes with the body
         // incomplete.
         c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\nab");
       }},
      {"reset before the answer",
       [](RawConnection& c) {
         c.ReadRequestHead();
         c.Reset();
       }},
      {"garbage instead of HTTP",
       [](RawConnection& c) {
         c.ReadRequestHead();
         c.Write("SSH-2.0-OpenSSH\r\n\r\n");
       }},
  };
  auto queue = std::make_shared<engine::MainThreadQueue>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and client for each case, so no connection left broken by one case is used in
    // the next. The client is declared second and therefore goes first.
    RawServer server(c.handler);
    HttpClient client(queue);
    std::optional<LuaResponse> got;
    // Short enough for the stalling cases to end soon; the others fail at once.
    client.Send(HttpRequest("GET", server.Url("/x")), 300,
                [&](LuaResponse r) { got = std::move(r); });
    ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
    EXPECT_EQ(got->rcode, ResultCode::Timeout);
    // The status stays 0 even where a 200 line had already arrived: an answer that breaks off
    // counts as no answer.
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_EQ(got->message, nullptr);
    EXPECT_TRUE(got->content.IsNull());
    EXPECT_EQ(got->headers, nullptr);
  }
}

TEST(HttpFailure, ConnectionRefused) {
  int port;
  {
    // The server is made only to obtain a port that was free a moment ago. It is destroyed at the
    // end of the block, so nothing listens there when the client connects.
    RawServer closed([](RawConnection&) {});
    port = closed.Port();
  }
  auto queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client(queue);
  std::optional<LuaResponse> got;
  client.Send(HttpRequest("GET", "http://127.0.0.1:" + std::to_string(port) + "/"), kGenerous,
              [&](LuaResponse r) { got = std::move(r); });
  ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
  EXPECT_EQ(got->rcode, ResultCode::Timeout);
  EXPECT_EQ(got->statusCode, 0);
  EXPECT_EQ(got->message, nullptr);
}

// ---------------------------------------------------------------- raw answers

LuaResponse RawExchange(std::string answer) {
  // Serves one prepared answer, byte for byte, for cases that a well-behaved HTTP server would not
  // produce. The handler keeps its own copy of the text.
  RawServer server([answer](RawConnection& c) {
    c.ReadRequestHead();
    c.Write(answer);
  });
  auto queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client(queue);
  std::optional<LuaResponse> got;
  client.Send(HttpRequest("GET", server.Url("/")), kGenerous,
              [&](LuaResponse r) { got = std::move(r); });
  EXPECT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
  return got.value_or(NoCallback());
}

// libcurl takes a header line that ends at the colon as an order to leave that header out, so an
// empty value needs care to be sent at all. Names that differ only in case must not be merged.
TEST(HttpRawRequest, HeadersGoOutInArrayOrderWithRepeatsAndEmptyValues) {
  std::mutex mutex;
  std::string head;
  RawServer server([&](RawConnection& c) {
    std::string got = c.ReadRequestHead();
    {
      std::lock_guard lock(mutex);
      head = got;
    }
    // The Content-Type is needed even with an empty body, since an answer without one is reported
    // as failed.
    c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n\r\n");
  });
  auto queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client(queue);
  std::optional<LuaResponse> got;
  client.Send(
      BuildRequest(LuaRequest{
          "GET", server.Url("/h"),
          MakeHeaders({{"X-A", "1"}, {"X-Empty", ""}, {"x-a", "2"}, {"Accept", "a/b"}}), Bytes()}),
      kGenerous, [&](LuaResponse r) { got = std::move(r); });
  ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
  EXPECT_EQ(got->rcode, ResultCode::Success);
  std::lock_guard lock(mutex);
  std::vector<std::string> lines;
  // Starts after the request line: "GET /h HTTP/1.1" has 15 characters, so its line end stands at
  // 15 and the first header at 17.
  for (size_t at = head.find("\r\n") + 2; at < head.size();) {
    const size_t end = head.find("\r\n", at);
    // An empty line closes the head: the next line end then stands exactly where the line would
    // begin.
    if (end == at || end == std::string::npos) break;
    lines.push_back(head.substr(at, end - at));
    at = end + 2;
  }
  // Host comes from the URL; the rest are ours, in order, and nothing else.
  EXPECT_EQ(lines, (std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(server.Port()),
                                             "X-A: 1", "X-Empty:", "x-a: 2", "Accept: a/b"}));
}

TEST(HttpRawAnswer, NoContentTypeFailsWithMessageAndContentFilled) {
  const auto record =
      RawExchange("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
  // The one failure that still hands over what arrived. The short fields stay unset, so statusCode
  // is 0 while the message has the real 200, and callers must not take Timeout to mean that
  // message is null.
  EXPECT_EQ(record.rcode, ResultCode::Timeout);
  EXPECT_EQ(record.statusCode, 0);
  ASSERT_NE(record.message, nullptr);
  EXPECT_EQ(record.message->StatusCode(), 200);
  EXPECT_EQ(record.message->ReadAsString(), "hello");
  EXPECT_EQ(record.content.View(), "hello");
  EXPECT_EQ(record.headers, nullptr);
}

TEST(HttpRawAnswer, RepeatedHeaderNamesKeepEveryValueInArrivalOrder) {
  const auto record = RawExchange(
      "HTTP/1.1 200 OK\r\n"
      "X-Dup: first\r\n"
      "Content-Type: text/plain\r\n"
      "X-Other: z\r\n"
      "x-dup: second\r\n"
      "X-Folded: one\r\n  two\r\n"
      "Content-Length: 2\r\n"
      "Connection: close\r\n\r\nok");
  ASSERT_EQ(record.rcode, ResultCode::Success);
  EXPECT_EQ(record.headers->Values("X-DUP"), (std::vector<std::string>{"first", "second"}));
  // Get() joins repeated values with a bare comma, while Values() keeps them apart; both ignore
  // case in the name.
  EXPECT_EQ(record.headers->Get("x-dup"), "first,second");
  EXPECT_EQ(record.headers->Get("X-Folded"), "one two");
  // A repeated name is listed once, in the spelling that came first. The headers that describe the
  // content come last whatever their place on the wire: Content-Type arrived second here but is
  // listed after Connection.
  EXPECT_EQ(record.headers->Names(),
            (std::vector<std::string>{"X-Dup", "X-Other", "X-Folded", "Connection", "Content-Type",
                                      "Content-Length"}));
}

TEST(HttpRawAnswer, TrailersAfterAChunkedBodyAreNoHeaders) {
  const auto record = RawExchange(
      "HTTP/1.1 200 OK\r\n"
      "Content-Type: text/plain\r\n"
      "Transfer-Encoding: chunked\r\n"
      "Trailer: X-Checksum\r\n"
      "Connection: close\r\n\r\n"
      "5\r\nhello\r\n0\r\n"
      "X-Checksum: abc\r\n\r\n");
  ASSERT_EQ(record.rcode, ResultCode::Success);
  EXPECT_EQ(record.content.View(), "hello");
  // Chunked answers declare no length, so this is the count of decoded bytes, without the chunk
  // framing.
  EXPECT_EQ(record.contentLength, 5);
  // The announcement of the trailer is an ordinary header and stays; only the field sent after the
  // last chunk is left out.
  EXPECT_TRUE(record.headers->Contains("Trailer"));
  EXPECT_FALSE(record.headers->Contains("X-Checksum"));
  EXPECT_FALSE(record.message->Headers().Contains("X-Checksum"));
}

TEST(HttpRawAnswer, LengthIsMeasuredWhenNotDeclared) {
  const auto record = RawExchange(
      "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n"
      "until the end");
  ASSERT_EQ(record.rcode, ResultCode::Success);
  // With neither a length nor chunks, the body runs until the server closes. "until the end" is 13
  // bytes.
  EXPECT_EQ(record.contentLength, 13);
  EXPECT_EQ(record.content.View(), "until the end");
}

// ---------------------------------------------------------------- large bodies

TEST(HttpLargeBody, ThirtyMebibytesArriveIntact) {
  std::string body(30u << 20, '\0');
  // Each byte is derived from its position, so pieces that are lost, repeated or swapped change
  // the result: index 0 gives 0 and index 1 gives 0xBB. A body of one repeated byte would hide
  // that.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 2654435761u) >> 13);
  LoopbackServer server;
  server.Routes().Get("/declared", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/octet-stream");
  });
  server.Routes().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
          // The body has 31,457,280 bytes, so the provider is called for 314 full pieces and a
          // last one of 57,280 bytes, after which it ends the stream.
          const size_t n = std::min<size_t>(100000, body.size() - offset);
          sink.write(body.data() + offset, n);
          if (offset + n == body.size()) sink.done();
          return true;
        });
  });
  server.Start();
  auto queue = std::make_shared<engine::MainThreadQueue>();
  // The client has its default options, so the default body limit must be at least 30 MiB for this
  // test to pass.
  HttpClient client(queue);
  for (const char* path : {"/declared", "/chunked"}) {
    SCOPED_TRACE(path);
    std::optional<LuaResponse> got;
    client.Send(HttpRequest("GET", server.Url(path)), kGenerous,
                [&](LuaResponse r) { got = std::move(r); });
    ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
    ASSERT_EQ(got->rcode, ResultCode::Success);
    EXPECT_EQ(got->contentLength, static_cast<int64_t>(body.size()));
    ASSERT_EQ(got->content.size(), body.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print 30 MiB.
    EXPECT_TRUE(got->content.View() == body);
  }
}

// A server that sends without end must not fill the memory: past the client's
// limit, or the lower one a request sets for its own answer, the exchange
// fails. The time-out is out of reach, so only a limit can end the endless
// answers.
TEST(HttpBodyLimit, LargerBodiesFailTheExchange) {
  // 65,536 bytes; a request's own limit below is a quarter of that, 16,384.
  constexpr int64_t kLimit = 64 << 10;
  constexpr int64_t kLess = kLimit / 4;  // a request's own limit
  constexpr int32_t kOutOfReach = 600000;
  LoopbackServer server;
  server.Routes().Get("/declared/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(std::stoul(req.matches[1]), 'd'), "application/octet-stream");
  });
  server.Routes().Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
    const size_t total = std::stoul(req.matches[1]);
    res.set_chunked_content_provider(
        "application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
          // A total of 65,537 is sent as 16 parts of 4,096 bytes and one of a single byte, so the
          // limit is passed only by the very last part.
          const std::string part(std::min<size_t>(4096, total - offset), 'c');
          // The write fails once the client has gone away; returning false then stops the
          // provider.
          if (!sink.write(part.data(), part.size())) return false;
          if (offset + part.size() == total) sink.done();
          return true;
        });
  });
  server.Routes().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [](size_t, httplib::DataSink& sink) {
                                       const std::string part(1 << 16, 'e');
                                       // There is no call to done(), so this answer ends only when
                                       // the client hangs up and the write fails.
                                       return sink.write(part.data(), part.size());
                                     });
  });
  server.Start();
  // Declares a length far past the limit, then sends nothing: only the
  // declaration can end the exchange.
  RawServer declares_a_lot([](RawConnection& c) {
    c.ReadRequestHead();
    c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000000000000\r\n\r\n");
    c.ReadRequestHead();  // until the client gives up
  });

  struct Case {
    std::string url;
    int32_t rcode;
    // Compared only when success is expected; a failed exchange must have no content at all.
    size_t body = 0;
    const char* method = "GET";
    // Without a value the request sets no limit and the client's own applies.
    std::optional<int64_t> request_limit = std::nullopt;
  };
  auto declared = [&](int64_t n) { return server.Url("/declared/" + std::to_string(n)); };
  auto chunked = [&](int64_t n) { return server.Url("/chunked/" + std::to_string(n)); };
  // The limit is inclusive: a body of exactly that size passes and one byte more fails. Each size
  // is tried with a declared length, which can be refused from the headers, and chunked, where the
  // bytes have to be counted as they come.
  const Case cases[] = {
      {declared(kLimit), ResultCode::Success, kLimit},
      {chunked(kLimit), ResultCode::Success, kLimit},
      {declared(kLimit + 1), ResultCode::Timeout},
      {chunked(kLimit + 1), ResultCode::Timeout},
      {server.Url("/endless"), ResultCode::Timeout},
      {declares_a_lot.Url("/"), ResultCode::Timeout},
      // The length a HEAD answer declares is that of a body it does not send.
      {declared(kLimit + 1), ResultCode::Success, 0, "HEAD"},
      // A request's own limit holds its answer to less.
      {declared(kLess), ResultCode::Success, kLess, "GET", kLess},
      {chunked(kLess), ResultCode::Success, kLess, "GET", kLess},
      {declared(kLess + 1), ResultCode::Timeout, 0, "GET", kLess},
      {chunked(kLess + 1), ResultCode::Timeout, 0, "GET", kLess},
      {server.Url("/endless"), ResultCode::Timeout, 0, "GET", kLess},
      {declares_a_lot.Url("/"), ResultCode::Timeout, 0, "GET", kLess},
      // ... and never to more than the client's.
      {chunked(kLimit + 1), ResultCode::Timeout, 0, "GET", 4 * kLimit},
  };
  auto queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client(queue, {.extra_ca_file = {}, .max_body_bytes = kLimit});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.url + " limit " +
                 std::to_string(c.request_limit.value_or(0)));
    HttpRequest request(c.method, c.url);
    if (c.request_limit) request.LimitResponseBody(*c.request_limit);
    std::optional<LuaResponse> got;
    client.Send(std::move(request), kOutOfReach, [&](LuaResponse r) { got = std::move(r); });
    ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
    EXPECT_EQ(got->rcode, c.rcode);
    if (c.rcode == ResultCode::Success) {
      EXPECT_EQ(got->content.size(), c.body);
    } else {
      // What had arrived before the limit was passed is dropped and not handed over as a shortened
      // body.
      EXPECT_EQ(got->message, nullptr);
      EXPECT_TRUE(got->content.IsNull());
    }
  }
  // A limit of 0 does not mean "unlimited": both the client and the request refuse it at once with
  // an exception.
  EXPECT_THROW(HttpClient(queue, {.extra_ca_file = {}, .max_body_bytes = 0}),
               std::invalid_argument);
  HttpRequest request("GET", server.Url("/endless"));
  EXPECT_THROW(request.LimitResponseBody(0), std::invalid_argument);
}

// ---------------------------------------------------------------- HTTPS

TEST(Https, SelfSignedServerNeedsTheConfiguredCaFile) {
  net_test::TestCertificate cert;
  // The certificate signs itself, so the same file serves as the server's certificate and as the
  // CA file of the clients that are to trust it.
  LoopbackServer server(cert.CertFile(), cert.KeyFile());
  server.Routes().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  server.Start();
  auto queue = std::make_shared<engine::MainThreadQueue>();

  struct Case {
    const char* name;
    HttpClientOptions options;
    std::string url;
    int32_t rcode;
  };
  // The order matters: the last case repeats the first after a client with the CA file has been at
  // work in the same process, to show that trust belongs to one client and does not leak to the
  // next.
  const Case cases[] = {
      {"system store only", {}, server.Url("/secure"), ResultCode::Timeout},
      {"with the CA file", {cert.CertFile()}, server.Url("/secure"), ResultCode::Success},
      {"with the CA file, by name",
       {cert.CertFile()},
       "https://localhost:" + std::to_string(server.Port()) + "/secure",
       ResultCode::Success},
      // A client without the file still trusts only the system store, though
      // another one in the process trusted the file.
      {"system store only, afterwards", {}, server.Url("/secure"), ResultCode::Timeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The options are fixed when a client is made, so each case needs a client of its own.
    HttpClient client(queue, c.options);
    std::optional<LuaResponse> got;
    client.Send(HttpRequest("GET", c.url), kGenerous, [&](LuaResponse r) { got = std::move(r); });
    ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
    EXPECT_EQ(got->rcode, c.rcode);
    if (c.rcode == ResultCode::Success) {
      EXPECT_EQ(got->content.View(), "secret");
    } else {
      EXPECT_EQ(got->message, nullptr);
    }
  }
}

TEST(Https, CertificateForAnotherNameIsRejectedEvenWhenTrusted) {
  net_test::TestCertificate cert("DNS:elsewhere.test");
  LoopbackServer server(cert.CertFile(), cert.KeyFile());
  server.Routes().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("x", "text/plain");
  });
  server.Start();
  auto queue = std::make_shared<engine::MainThreadQueue>();
  // The client trusts this certificate, which leaves the mismatched name as the only reason to
  // fail.
  HttpClient client(queue, {cert.CertFile()});
  std::optional<LuaResponse> got;
  client.Send(HttpRequest("GET", server.Url("/")), kGenerous,
              [&](LuaResponse r) { got = std::move(r); });
  ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
  EXPECT_EQ(got->rcode, ResultCode::Timeout);
}

// A redirect may keep or raise the security of the request's scheme, never
// lower it: an https request that is sent on to plain http fails there, at
// any hop, before anything goes out in the clear.
TEST(Https, RedirectsNeverLeaveHttpsForPlainHttp) {
  net_test::TestCertificate cert;
  LoopbackServer tls(cert.CertFile(), cert.KeyFile());
  LoopbackServer plain;
  // Counted on the server's side, because a failed result alone would not show whether a request
  // had already gone out in the clear.
  std::atomic<int> plain_landings = 0;
  plain.Routes().Get("/landing", [&](const httplib::Request&, httplib::Response& res) {
    ++plain_landings;
    res.set_content("plain landing", "text/plain");
  });
  plain.Routes().Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
    // The target is worked out when the request arrives, by which time both servers have been
    // started and have their addresses.
    res.set_redirect(plain.Url("/landing"));
  });
  plain.Routes().Get("/to-tls", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(tls.Url("/landing"));
  });
  tls.Routes().Get("/landing", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure landing", "text/plain");
  });
  tls.Routes().Get("/to-tls", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(tls.Url("/landing"));
  });
  tls.Routes().Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(plain.Url("/landing"));
  });
  // Takes two hops: first to /to-plain on this same server, and from there to plain http. The rule
  // must hold for the second hop too, not just for the first.
  tls.Routes().Get("/to-plain-later", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(tls.Url("/to-plain"));
  });
  tls.Start();
  plain.Start();

  struct Case {
    const char* name;
    std::string url;
    int32_t rcode;
    std::string body;
  };
  const Case cases[] = {
      {"https to http", tls.Url("/to-plain"), ResultCode::Timeout, ""},
      {"https to https to http", tls.Url("/to-plain-later"), ResultCode::Timeout, ""},
      {"https to https", tls.Url("/to-tls"), ResultCode::Success, "secure landing"},
      {"http to https", plain.Url("/to-tls"), ResultCode::Success, "secure landing"},
      {"http to http", plain.Url("/to-plain"), ResultCode::Success, "plain landing"},
  };
  auto queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client(queue, {cert.CertFile()});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<LuaResponse> got;
    client.Send(HttpRequest("GET", c.url), kGenerous, [&](LuaResponse r) { got = std::move(r); });
    ASSERT_TRUE(PumpUntil(*queue, [&] { return got.has_value(); }));
    EXPECT_EQ(got->rcode, c.rcode);
    // A failed exchange has null content, which views as empty, so the failing cases expect "".
    EXPECT_EQ(got->content.View(), c.body);
  }
  EXPECT_EQ(plain_landings, 1) << "only the request that began in plain http landed there";
}

TEST(Https, UnusableCaFileIsAClearError) {
  const auto folder = net_test::MakeTempFolder("m3-net-ca-");
  const auto not_pem = folder / "not.pem";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before a client reads it.
  std::ofstream(not_pem) << "this is no certificate\n";
  auto queue = std::make_shared<engine::MainThreadQueue>();
  for (const auto& path : {folder / "missing.pem", not_pem}) {
    SCOPED_TRACE(path.string());
    // The file is checked when the client is made. A wrong path shows up there and not later as a
    // request that fails for no visible reason.
    EXPECT_THROW(HttpClient(queue, {path}), std::runtime_error);
  }
  std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------- process exit

// At exit the client's thread is stopped before libcurl's global clean-up and
// fails what it still had. A handler registered before the client exists runs
// after that clean-up; it drains the queue to see the failure.
std::shared_ptr<engine::MainThreadQueue> g_exit_queue;
// Keeps this value if the callback never runs, which the exit handler then reports.
int32_t g_exit_rcode = 99;
// Left to the exit on purpose; held here so leak checkers see them reachable.
RawServer* volatile g_exit_server = nullptr;
// volatile keeps the store from being dropped, since nothing reads this pointer. It is a raw
// pointer so that no destructor runs for the client at exit.
HttpClient* volatile g_exit_client = nullptr;

void CheckTheExchangeFailedAtExit() {
  // The queue is still empty of a value if the process ends before the test body has made one.
  if (g_exit_queue) g_exit_queue->RunPending();
  // std::exit() may not be called again while exit handlers run, so the failure leaves through
  // _Exit(). Its code 3 breaks the test's demand for code 0.
  if (g_exit_rcode != ResultCode::Timeout) std::_Exit(3);
}

TEST(HttpShutdown, ProcessExitEndsAnExchangeLeftUnderWay) {
  // In this style the child process starts the test program afresh instead of continuing from a
  // fork, so it does not depend on threads the parent may have had.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool client_gone : {true, false}) {
    SCOPED_TRACE(client_gone ? "client destroyed first" : "client still owned at exit");
    EXPECT_EXIT(
        {
          std::atexit(&CheckTheExchangeFailedAtExit);
          g_exit_server = new RawServer([](RawConnection& c) {
            // Takes the request and then waits for another that never comes, so the exchange stays
            // open until the process exits.
            c.ReadRequestHead();
            c.ReadRequestHead();
          });
          RawServer* silent = g_exit_server;
          g_exit_queue = std::make_shared<engine::MainThreadQueue>();
          auto client = std::make_unique<HttpClient>(g_exit_queue);
          client->Send(HttpRequest("GET", silent->Url("/")), 600000,
                       [](LuaResponse r) { g_exit_rcode = r.rcode; });
          while (silent->Accepted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          if (client_gone) {
            client.reset();  // the exchange is still under way
          } else {
            g_exit_client = client.release();
          }
          std::exit(0);  // must not wait ten minutes for it
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace Tavik::Net
