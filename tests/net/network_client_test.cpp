// The network client component inside a running engine, against real servers.

#include "net/network_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "net/network_client_object.h"
#include "tests/net/loopback_server.h"
#include "tests/net/raw_server.h"
#include "tests/support/temp_engine.h"

namespace Tavik::Net {
namespace {

using net_test::LoopbackServer;

// The handlers run on server threads and write the counters through `this`, so the member order
// matters. The counters are declared before the server and the engine after it, so on the way out
// the engine goes first, then the server, and the counters last.
class NetworkClientTest : public ::testing::Test {
 protected:
  // Routes are registered before Start(), so no request can arrive while one is still absent.
  NetworkClientTest() {
    server.Routes().Get("/api/catalogue", [this](const httplib::Request&, httplib::Response& res) {
      ++warm_ups;
      res.set_content("{}", "application/json");
    });
    server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      // The request is held here until the test opens the gate. That lets a test change settings
      // or destroy the client while an exchange is certainly under way.
      server.gate().Wait();
      res.set_content("held answer", "text/plain");
      // Counted once the answer is set but before it is sent, so served == 1 does not mean the
      // client has it yet. Tests that rely on this step a few more frames afterwards.
      ++served;
    });
    server.Routes().Get("/fast", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content("fast answer", "text/plain");
      ++fast_served;
    });
    server.Routes().Get("/twelve", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("twelve bytes", "text/plain");
    });
    server.Start();
  }

  // Steps the engine until the condition holds (the limit only guards a hang).
  template <class Done>
  bool StepUntil(Done done) {
    // The condition is tested before the first step, so one that already holds costs no frame.
    // False means the limit ran out, which is why callers wrap this in ASSERT_TRUE before they
    // read any result.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine.Step();
      // Gives the network and server threads time to work between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Atomic because server threads increment it while the test thread polls it in StepUntil.
  std::atomic<int> warm_ups{0};
  std::atomic<int> served{0};       // answers of /held
  std::atomic<int> fast_served{0};  // answers of /fast
  LoopbackServer server;
  testsupport::TempEngine temp;
  // Bound to *temp, so it has to stay declared after temp.
  engine::Engine& engine = *temp;
};

TEST_F(NetworkClientTest, ConstructorValuesAndStartUpRequest) {
  // The host carries its own port, so the start-up request goes to this test's server instead of
  // the default port.
  auto client = AddNetworkClient(engine, {"127.0.0.1:" + std::to_string(server.Port()), {}});
  EXPECT_EQ(client->timeoutMs, 60000);
  EXPECT_EQ(client->messageId(), 10000u);
  EXPECT_EQ(NetworkClient::Instance(), client);
  ASSERT_TRUE(StepUntil([&] { return warm_ups == 1; }));
  // Its answer reaches nobody.
  for (int i = 0; i < 3; ++i) engine.Step();
  // By now the server has handled the request and three more frames have run. An empty queue and
  // an unchanged messageId show that the start-up request neither queues a callback nor uses up an
  // id.
  EXPECT_EQ(engine.Queue()->PendingCount(), 0u);
  EXPECT_EQ(client->messageId(), 10000u);
}

// Port 7784 is added only when the host names none. Colons inside the brackets of an IPv6 address
// do not count as a port: "[::1]" becomes "[::1]:7784", while "[::1]:9000" keeps its own.
TEST(WarmUpUrl, FixedSchemePortAndPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"api.test.example", "http://api.test.example:7784/api/catalogue"},
      {"10.0.0.7", "http://10.0.0.7:7784/api/catalogue"},
      {"127.0.0.1:8080", "http://127.0.0.1:8080/api/catalogue"},
      {"[::1]", "http://[::1]:7784/api/catalogue"},
      {"[::1]:9000", "http://[::1]:9000/api/catalogue"},
  };
  for (auto [host, url] : cases) EXPECT_EQ(WarmUpUrl(host), url);
}

TEST_F(NetworkClientTest, InstanceFollowsTheSceneObject) {
  EXPECT_EQ(NetworkClient::Instance(), nullptr) << "no \"Network Client\" object yet";

  auto first = AddNetworkClient(engine, {});
  EXPECT_EQ(NetworkClient::Instance(), first);
  EXPECT_EQ(first->Owner().Name(), "Network Client");

  // The most recently created component wins, though the lookup by name would
  // find the first.
  auto second = AddNetworkClient(engine, {});
  EXPECT_EQ(NetworkClient::Instance(), second);

  // Once it is destroyed, the lookup by name finds the first again.
  engine.Destroy(second->Owner());
  // Checked without a step in between: the destroyed component stops being the instance within
  // Destroy itself.
  EXPECT_EQ(NetworkClient::Instance(), first);
  engine.Destroy(first->Owner());
  EXPECT_EQ(NetworkClient::Instance(), nullptr);
}

TEST_F(NetworkClientTest, SurvivesSceneChanges) {
  auto client = AddNetworkClient(engine, {});
  // An ordinary object to compare with. Its disappearance below proves that the scene change did
  // drop objects, so the client's survival means something.
  engine.CreateObject("Canvas");
  engine.LoadScene([](engine::Engine& e) { e.CreateObject("Next Scene"); });
  EXPECT_FALSE(client->IsDestroyed());
  EXPECT_EQ(engine.Find("Canvas"), nullptr);
  EXPECT_EQ(NetworkClient::Instance(), client);
}

TEST_F(NetworkClientTest, CallbacksRunFromTheFrameLoopOnTheMainThread) {
  auto client = AddNetworkClient(engine, {});
  std::vector<std::thread::id> threads;
  std::vector<std::string> bodies;
  // One callback serves all three ways of sending. It fills plain vectors without a lock, which is
  // sound only because the callbacks run on the thread that steps the engine, the very thing
  // checked below. The body is copied into a string because r ends with the call.
  auto note = [&](LuaResponse r) {
    threads.push_back(std::this_thread::get_id());
    bodies.emplace_back(r.content.View());
  };
  client->GetAsync(server.Url("/fast"), note);
  client->LuaSendAsync(LuaRequest{"GET", server.Url("/fast"), MakeHeaders(), Bytes()}, note);
  client->SendAsync(HttpRequest("GET", server.Url("/fast")), note);
  ASSERT_TRUE(StepUntil([&] { return bodies.size() == 3; }));
  EXPECT_EQ(bodies, std::vector<std::string>(3, "fast answer"));
  EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_F(NetworkClientTest, EachExchangeKeepsTheTimeOutItStartedWith) {
  auto client = AddNetworkClient(engine, {});
  std::optional<LuaResponse> first, second;
  client->GetAsync(server.Url("/held"), [&](LuaResponse r) { first = std::move(r); });
  // Makes sure the first request has reached the server under the 60000 ms limit before timeoutMs
  // changes.
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  client->timeoutMs = 200;
  client->GetAsync(server.Url("/held"), [&](LuaResponse r) { second = std::move(r); });
  // The second ends by its own short time-out...
  ASSERT_TRUE(StepUntil([&] { return second.has_value(); }));
  // A timed-out exchange leaves no trace of an answer: status 0 and no message, just the result
  // code.
  EXPECT_EQ(second->rcode, ResultCode::Timeout);
  EXPECT_EQ(second->statusCode, 0);
  EXPECT_EQ(second->message, nullptr);
  // ...while the first, started earlier under 60000 ms, is still waiting.
  EXPECT_FALSE(first.has_value());
  // Frees both held handlers, though only the first request still has a client waiting for its
  // answer.
  server.gate().Open();
  ASSERT_TRUE(StepUntil([&] { return first.has_value(); }));
  EXPECT_EQ(first->rcode, ResultCode::Success);
  EXPECT_EQ(first->content.View(), "held answer");
}

// One rule for every sending operation: a request that cannot be built throws
// to the caller and never calls back; a send that fails at once calls back
// with -1 before the call returns; everything else calls back later, from the
// frame loop.
TEST_F(NetworkClientTest, FailureRule) {
  // The three ways a send may end, as seen by the caller. Each case below names one, and the loop
  // checks the number and the moment of the callbacks against it.
  enum class Outcome { kThrows, kFailsAtOnce, kLater };
  using Send = std::function<void(NetworkClient&, ResponseCallback)>;
  // Turns a URL into a send that can be stored in the table. The URL is captured by value because
  // the send runs later, in the loop, when the argument is gone.
  auto get = [](std::string url) {
    return Send([url](NetworkClient& c, ResponseCallback cb) { c.GetAsync(url, std::move(cb)); });
  };
  auto lua = [](LuaRequest request) {
    return Send([request](NetworkClient& c, ResponseCallback cb) {
      c.LuaSendAsync(request, std::move(cb));
    });
  };
  // Nothing of the sends that fail at once may reach it.
  net_test::RawServer bystander([](net_test::RawConnection& c) { c.ReadRequestHead(); });
  auto at_bystander = [&](std::string scheme) {
    return scheme + "://127.0.0.1:" + std::to_string(bystander.Port()) + "/x";
  };
  int refused_port;
  {
    // Opened just to obtain a port number. The server ends with this block, so nothing listens on
    // that port when the "connection refused" case connects to it.
    net_test::RawServer closed([](net_test::RawConnection&) {});
    refused_port = closed.Port();
  }
  // An empty list, not a null one. Null headers are a failure of their own in the table, so the
  // other cases must not trip over them.
  const HeaderList none = MakeHeaders();
  struct Case {
    const char* name;
    Send send;
    Outcome outcome;
    int32_t timeout_ms = 60000;
  };
  const Case cases[] = {
      {"URL that does not parse", get("not a url"), Outcome::kThrows},
      {"relative URL", get("/api/catalogue"), Outcome::kThrows},
      {"http URL without a host", get("http:///nohost"), Outcome::kThrows},
      {"scheme without //", get("mailto:someone@example.com"), Outcome::kThrows},
      {"headers absent", lua(LuaRequest{"GET", server.Url("/fast"), nullptr, Bytes()}),
       Outcome::kThrows},
      {"content absent on a POST", lua(LuaRequest{"POST", server.Url("/fast"), none, Bytes()}),
       Outcome::kThrows},
      {"content header on the request",
       lua(LuaRequest{"POST", server.Url("/fast"), MakeHeaders({{"Content-Type", "a/b"}}),
                      Bytes("x")}),
       Outcome::kThrows},
      {"ftp URL", get(at_bystander("ftp")), Outcome::kFailsAtOnce},
      {"ftp URL through LuaSendAsync", lua(LuaRequest{"GET", at_bystander("ftp"), none, Bytes()}),
       Outcome::kFailsAtOnce},
      {"scheme libcurl does not know", get(at_bystander("foo")), Outcome::kFailsAtOnce},
      {"file URL", get("file:///etc/hostname"), Outcome::kFailsAtOnce},
      {"time-out of 0", get(server.Url("/fast")), Outcome::kFailsAtOnce, 0},
      {"time-out below 0", get(server.Url("/fast")), Outcome::kFailsAtOnce, -5},
      // A method is any token; libcurl refuses one this long when it is set up.
      {"method libcurl refuses",
       [&](NetworkClient& c, ResponseCallback cb) {
         // One byte more than the 8,000,000 libcurl accepts in a string option. The request itself
         // can be built, so the failure comes from the set-up of the transfer and is reported
         // through the callback, not thrown.
         c.SendAsync(HttpRequest(std::string(8'000'001, 'M'), at_bystander("http")), std::move(cb));
       },
       Outcome::kFailsAtOnce},
      {"answer", get(server.Url("/fast")), Outcome::kLater},
      {"connection refused", get("http://127.0.0.1:" + std::to_string(refused_port) + "/"),
       Outcome::kLater},
      {"time-out", get(server.Url("/held")), Outcome::kLater, 100},
  };
  auto client = AddNetworkClient(engine, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since all cases share one client and the limits of 0, -5 and 100
    // must not carry over to the next one.
    client->timeoutMs = c.timeout_ms;
    int calls = 0;
    std::optional<LuaResponse> got;
    // Refers to locals of this round, so no callback may be outstanding when the round ends. The
    // kLater branch waits for its callback for that reason too.
    auto note = [&](LuaResponse r) {
      ++calls;
      got = std::move(r);
    };
    switch (c.outcome) {
      case Outcome::kThrows:
        EXPECT_THROW(c.send(*client, note), std::invalid_argument);
        break;
      case Outcome::kFailsAtOnce:
        EXPECT_NO_THROW(c.send(*client, note));
        // An ASSERT rather than an EXPECT, because got is empty and must not be dereferenced if no
        // call came.
        ASSERT_EQ(calls, 1) << "called back before the call returned";
        EXPECT_EQ(got->rcode, ResultCode::Timeout);
        EXPECT_EQ(got->statusCode, 0);
        EXPECT_EQ(got->message, nullptr);
        break;
      case Outcome::kLater:
        EXPECT_NO_THROW(c.send(*client, note));
        // Even a quick answer cannot have called back yet: no frame has run since the send.
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
        break;
    }
    // Three spare frames give a late or second callback the chance to show up before the final
    // count.
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(calls, c.outcome == Outcome::kThrows ? 0 : 1);
  }
  // The ftp, foo and over-long method cases all aim at this port, so a count of 0 proves that they
  // failed before any connection was opened.
  EXPECT_EQ(bystander.Accepted(), 0);
  // The "time-out" case left its /held handler waiting on the server; this lets it return.
  server.gate().Open();
}

TEST_F(NetworkClientTest, DestroyedClientLetsGoOfItsCallbacks) {
  auto client = AddNetworkClient(engine, {});
  int calls = 0;
  // The callback owns the token: the token's end is the callback's end.
  auto token = std::make_shared<int>();
  std::weak_ptr<int> under_way = token;
  // The token is moved into the callback, so the test keeps just the weak pointer and expired()
  // tells exactly when the client drops the callback.
  client->GetAsync(server.Url("/held"),
                   [&calls, token = std::move(token)](LuaResponse) { ++calls; });
  // Without this the client might be destroyed before the request was sent, and the test would not
  // cover an exchange under way.
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  EXPECT_FALSE(under_way.expired());
  engine.Destroy(client->Owner());
  EXPECT_TRUE(under_way.expired()) << "let go in the destroy step";

  // The exchange still ends, unheard.
  server.gate().Open();
  ASSERT_TRUE(StepUntil([&] { return served == 1; }));
  for (int i = 0; i < 3; ++i) engine.Step();

  // A destroyed client still sends, and holds no callback.
  auto later = std::make_shared<int>();
  std::weak_ptr<int> sent_later = later;
  // The test's own pointer keeps the destroyed component callable. The callback is gone as soon as
  // the call returns, yet the request still reaches the server, as fast_served shows.
  client->GetAsync(server.Url("/fast"),
                   [&calls, later = std::move(later)](LuaResponse) { ++calls; });
  EXPECT_TRUE(sent_later.expired());
  ASSERT_TRUE(StepUntil([&] { return fast_served == 1; }));
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(calls, 0);
}

TEST_F(NetworkClientTest, BodyLimitComesFromTheSettings) {
  NetworkSettings settings;
  settings.max_body_bytes = 11;  // "fast answer" is 11 bytes
  auto client = AddNetworkClient(engine, settings);
  std::optional<LuaResponse> fits, too_large;
  client->GetAsync(server.Url("/fast"), [&](LuaResponse r) { fits = std::move(r); });
  // "twelve bytes" is 12 bytes long, one over the limit of 11, while the 11 bytes of /fast show
  // that a body of exactly the limit still passes.
  client->GetAsync(server.Url("/twelve"), [&](LuaResponse r) { too_large = std::move(r); });
  ASSERT_TRUE(StepUntil([&] { return fits && too_large; }));
  EXPECT_EQ(fits->rcode, ResultCode::Success);
  // A body over the limit is reported with the same code as any other failed exchange.
  EXPECT_EQ(too_large->rcode, ResultCode::Timeout);

  settings.max_body_bytes = 0;
  // A limit of 0 is refused by the constructor; it does not mean "no limit".
  EXPECT_THROW(NetworkClient{settings}, std::invalid_argument);
}

}  // namespace
}  // namespace Tavik::Net
