// The network client component inside a running engine, against real servers.

#include "net/network_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "net/network_client_object.h"
#include "tests/net/loopback_server.h"
#include "tests/net/raw_server.h"
#include "tests/support/temp_dir.h"

namespace Tavik::Net {
namespace {

using net_test::LoopbackServer;

class NetworkClientTest : public ::testing::Test {
 protected:
  NetworkClientTest() {
    server.Routes().Get("/api/catalogue", [this](const httplib::Request&, httplib::Response& res) {
      ++warm_ups;
      res.set_content("{}", "application/json");
    });
    server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      server.gate().Wait();
      res.set_content("held answer", "text/plain");
    });
    server.Routes().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("fast answer", "text/plain");
    });
    server.Start();
  }

  engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.persistent_data_folder = folder.Path() / "persistent";
    return options;
  }

  // Steps the engine until the condition holds (the limit only guards a hang).
  template <class Done>
  bool StepUntil(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::atomic<int> warm_ups{0};
  LoopbackServer server;
  testsupport::TempDir folder;
  engine::Engine engine{Options()};
};

TEST_F(NetworkClientTest, ConstructorValuesAndStartUpRequest) {
  auto client = AddNetworkClient(engine, {"127.0.0.1:" + std::to_string(server.Port()), {}});
  EXPECT_EQ(client->timeoutMs, 60000);
  EXPECT_EQ(client->messageId(), 10000u);
  EXPECT_EQ(NetworkClient::Instance(), client);
  ASSERT_TRUE(StepUntil([&] { return warm_ups == 1; }));
  // Its answer reaches nobody.
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(engine.Queue()->PendingCount(), 0u);
  EXPECT_EQ(client->messageId(), 10000u);
}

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
  EXPECT_EQ(NetworkClient::Instance(), first);
  engine.Destroy(first->Owner());
  EXPECT_EQ(NetworkClient::Instance(), nullptr);
}

TEST_F(NetworkClientTest, SurvivesSceneChanges) {
  auto client = AddNetworkClient(engine, {});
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
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  client->timeoutMs = 200;
  client->GetAsync(server.Url("/held"), [&](LuaResponse r) { second = std::move(r); });
  // The second ends by its own short time-out...
  ASSERT_TRUE(StepUntil([&] { return second.has_value(); }));
  EXPECT_EQ(second->rcode, ResultCode::Timeout);
  EXPECT_EQ(second->statusCode, 0);
  EXPECT_EQ(second->message, nullptr);
  // ...while the first, started earlier under 60000 ms, is still waiting.
  EXPECT_FALSE(first.has_value());
  server.gate().Open();
  ASSERT_TRUE(StepUntil([&] { return first.has_value(); }));
  EXPECT_EQ(first->rcode, ResultCode::Success);
  EXPECT_EQ(first->content.View(), "held answer");
}

TEST_F(NetworkClientTest, RequestsThatCannotBeBuiltAreLoggedAndNeverCallBack) {
  auto client = AddNetworkClient(engine, {});
  engine::LogCapture log;
  int called = 0;
  auto count = [&](LuaResponse) { ++called; };
  const HeaderList none = MakeHeaders();
  client->LuaSendAsync(LuaRequest{"GET", "not a url", none, Bytes()}, count);
  client->LuaSendAsync(LuaRequest{"GET", server.Url("/fast"), nullptr, Bytes()}, count);
  client->LuaSendAsync(LuaRequest{"POST", server.Url("/fast"), none, Bytes()}, count);
  client->LuaSendAsync(
      LuaRequest{"POST", server.Url("/fast"), MakeHeaders({{"Content-Type", "a/b"}}), Bytes("x")},
      count);
  client->GetAsync("http:///nohost", count);
  // A later good request still works, and is the only one that calls back.
  client->GetAsync(server.Url("/fast"), count);
  ASSERT_TRUE(StepUntil([&] { return called == 1; }));
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(called, 1);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_TRUE(errors[0].starts_with("Unhandled error in NetworkClient.LuaSendAsync: "));
  EXPECT_NE(errors[1].find("headers"), std::string::npos);
  EXPECT_NE(errors[2].find("content"), std::string::npos);
  EXPECT_NE(errors[3].find("Content-Type"), std::string::npos);
  EXPECT_TRUE(errors[4].starts_with("Unhandled error in NetworkClient.GetAsync: "));
}

TEST_F(NetworkClientTest, ExchangeUnderWayWhenTheComponentGoesStillCallsBack) {
  auto client = AddNetworkClient(engine, {});
  std::optional<LuaResponse> got;
  client->GetAsync(server.Url("/held"), [&](LuaResponse r) { got = std::move(r); });
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  engine.Destroy(client->Owner());
  client.reset();
  engine.Step();
  server.gate().Open();
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->rcode, ResultCode::Success);
  EXPECT_EQ(got->content.View(), "held answer");
}

TEST_F(NetworkClientTest, TimeOutOfZeroCallsBackBeforeTheCallReturns) {
  auto client = AddNetworkClient(engine, {});
  client->timeoutMs = 0;
  std::optional<LuaResponse> got;
  client->GetAsync(server.Url("/fast"), [&](LuaResponse r) { got = std::move(r); });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->rcode, ResultCode::Timeout);
}

}  // namespace
}  // namespace Tavik::Net
