// Exchanges with one HTTPS host under way together: the client waits for a
// new connection's handshake to learn whether it can share it (HTTP/2), but
// over HTTP/1.1 a held answer on one connection never holds back the next
// exchange, which gets a connection of its own. (Sharing over HTTP/2 is shown
// against nginx, tests/tools/nginx_http2_test.cpp.)

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "tests/net/loopback_server.h"
#include "tests/net/pump.h"
#include "tests/net/test_certificate.h"

namespace Tavik::Net {
namespace {

TEST(ConnectionSharing, OverHttp1AHeldAnswerDoesNotHoldBackTheNextExchange) {
  net_test::TestCertificate cert;
  net_test::LoopbackServer server(cert.CertFile(), cert.KeyFile());
  std::mutex mutex;
  std::set<int> ports;
  server.Routes().Get("/held", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      ports.insert(req.remote_port);
    }
    server.gate().Wait();
    res.set_content("held", "text/plain");
  });
  server.Routes().Get("/fast", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      ports.insert(req.remote_port);
    }
    res.set_content("fast", "text/plain");
  });
  server.Start();
  auto queue = std::make_shared<engine::MainThreadQueue>();
  HttpClient client(queue, {.extra_ca_file = cert.CertFile()});
  std::vector<std::string> order;
  auto record = [&](LuaResponse r) {
    order.push_back(r.rcode == ResultCode::Success ? std::string(r.content.View()) : "failed");
  };
  client.Send(HttpRequest("GET", server.Url("/held")), 30000, record);
  ASSERT_TRUE(server.gate().WaitForArrivals(1));
  // Sent while the first connection's answer is held, and twice at once.
  client.Send(HttpRequest("GET", server.Url("/fast")), 30000, record);
  client.Send(HttpRequest("GET", server.Url("/fast")), 30000, record);
  ASSERT_TRUE(net_test::PumpUntil(*queue, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast"}));
  server.gate().Open();
  ASSERT_TRUE(net_test::PumpUntil(*queue, [&] { return order.size() == 3; }));
  EXPECT_EQ(order.back(), "held");
  std::lock_guard lock(mutex);
  EXPECT_GE(ports.size(), 2u);
}

}  // namespace
}  // namespace Tavik::Net
