// How the development CDN holds its connections: clients that are slow,
// idle or send too much do not keep the others waiting, and a connection
// ends when its limits say so. Raw sockets stand for such clients.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/dev_cdn_fixture.h"
#include "tests/tools/raw_connection.h"
#include "tools/request_head.h"

namespace tools_test {
namespace {

using namespace std::chrono_literals;

// The start of a request head, to be trickled on byte by byte.
constexpr std::string_view kApiHeadStart = "POST /api/catalogue HTTP/1.1\r\nX-Slow: ";
// The header of a TLS handshake record of 512 bytes, whose bytes are then
// trickled: the TLS handshake waits for the whole record.
constexpr std::string_view kTlsRecordStart = "\x16\x03\x01\x02\x00";

// A catalogue request with fields header fields in all, each of field_bytes.
std::string CatalogueRequest(size_t fields, size_t field_bytes = 12) {
  const std::string body = kBody;
  std::string head = "POST /api/catalogue HTTP/1.1\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  for (size_t i = 1; i < fields; ++i) {
    std::string field = "X-" + std::to_string(i) + ": ";
    field.resize(std::max(field.size(), field_bytes - 2), 'v');
    head += field + "\r\n";
  }
  return head + "\r\n" + body;
}

class DevCdnConnectionsTest : public DevCdnFixture {
 protected:
  std::string ObjectPath() const { return "/objects/" + published_.catalogue; }
  void ExpectAnswered() {
    EXPECT_EQ(Catalogue().value("catalogue", ""), published_.catalogue);
    auto res = Objects()->Get(ObjectPath().c_str());
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
  }
};

TEST_F(DevCdnConnectionsTest, SlowAndIdleClientsDoNotKeepOthersWaiting) {
  tools::DevCdnOptions options = Options();
  options.connections.workers = 2;
  Start(options);
  // Many times the workers, on each listener: connections that send nothing
  // and connections that keep sending a head that never ends.
  constexpr int kEach = 20;
  std::vector<std::unique_ptr<RawConnection>> idle, slow;
  for (const int port : {server_->ApiPort(), server_->CdnPort()}) {
    for (int i = 0; i < kEach; ++i) {
      idle.push_back(std::make_unique<RawConnection>(port));
      slow.push_back(std::make_unique<RawConnection>(port));
      slow.back()->Send(port == server_->ApiPort() ? kApiHeadStart : kTlsRecordStart);
    }
  }
  std::atomic<bool> answered{false};
  std::thread trickle([&] {
    while (!answered) {
      for (auto& connection : slow) connection->Send("x");
      std::this_thread::sleep_for(50ms);
    }
  });
  ExpectAnswered();
  answered = true;
  trickle.join();
}

TEST_F(DevCdnConnectionsTest, IdleAndSlowConnectionsAreEnded) {
  tools::DevCdnOptions options = Options();
  options.connections.idle = 300ms;
  options.connections.request = 300ms;
  Start(options);
  for (const int port : {server_->ApiPort(), server_->CdnPort()}) {
    const bool api = port == server_->ApiPort();
    SCOPED_TRACE(api ? "api" : "objects");
    RawConnection idle(port);
    EXPECT_TRUE(idle.EndedByServer());
    RawConnection slow(port);
    slow.Send(api ? kApiHeadStart : kTlsRecordStart);
    EXPECT_TRUE(slow.TrickleUntilEnded("x", 20ms));
  }
  // A kept-alive connection waiting for its next request.
  RawConnection kept(server_->ApiPort());
  kept.Send(CatalogueRequest(1));
  EXPECT_NE(kept.ReadHead().find(" 200 "), std::string::npos);
  EXPECT_TRUE(kept.EndedByServer());
  ExpectAnswered();
}

TEST_F(DevCdnConnectionsTest, AClientThatStopsReadingLetsGoOfItsWorker) {
  // An object far larger than what the sockets buffer.
  const std::string big_id(40, 'b');
  WriteFile(cdn_ / "objects" / big_id, std::string(32 << 20, 'x'));
  tools::DevCdnOptions options = Options();
  options.connections.workers = 1;
  options.connections.send = 300ms;
  Start(options);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread stalled([&] {
    auto client = Objects();
    client->Get(("/objects/" + big_id).c_str(), [&](const char*, size_t) {
      released.wait();  // reads nothing more until the others were answered
      return true;
    });
  });
  ExpectAnswered();
  release.set_value();
  stalled.join();
}

TEST_F(DevCdnConnectionsTest, AHeadBeyondTheLimitIsRefusedWith431) {
  Start();
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  const size_t fields = tools::kRequestHeadLimit.fields;
  const Case cases[] = {
      {"as many fields as allowed", CatalogueRequest(fields), 200},
      {"one field more", CatalogueRequest(fields + 1), 431},
      {"more bytes than allowed", CatalogueRequest(20, tools::kRequestHeadLimit.bytes / 16), 431},
      {"100,000 fields", CatalogueRequest(100000), 431},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection raw(server_->ApiPort());
    // The client goes on sending what the server no longer reads.
    std::thread send([&] { raw.Send(c.request); });
    const std::string head = raw.ReadHead();
    EXPECT_TRUE(head.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << head;
    if (c.status == 431) {
      EXPECT_TRUE(raw.EndedByServer());
    }
    send.join();
  }
  // The same limit over HTTPS, through a client that sends what it is given.
  httplib::Headers many;
  for (size_t i = 0; i <= fields; ++i) many.emplace("X-" + std::to_string(i), "v");
  auto res = Objects()->Get(ObjectPath().c_str(), many);
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 431);
  ExpectAnswered();
}

TEST_F(DevCdnConnectionsTest, AConnectionAnswersItsRequestsInOrderUpToItsLimit) {
  tools::DevCdnOptions options = Options();
  options.connections.requests_per_connection = 3;
  Start(options);
  RawConnection raw(server_->ApiPort());
  const std::string request = CatalogueRequest(1);
  raw.Send(request + request + request + request);  // the fourth is one too many
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string head = raw.ReadHead();
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head;
    EXPECT_EQ(head.find("Connection: close") != std::string::npos, i == 2) << head;
    const size_t length_at = head.find("Content-Length: ");
    ASSERT_NE(length_at, std::string::npos) << head;
    const std::string body = raw.Read(std::stoul(head.substr(length_at + 16)));
    EXPECT_NE(body.find(published_.catalogue), std::string::npos) << body;
  }
  EXPECT_TRUE(raw.EndedByServer());
  // A client that keeps its connection alive goes on over a new one.
  auto client = Objects();
  client->set_keep_alive(true);
  for (int i = 0; i < 7; ++i) {
    auto res = client->Get(ObjectPath().c_str());
    ASSERT_TRUE(res) << i << ": " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
  }
}

TEST_F(DevCdnConnectionsTest, AFullWaitingRoomMakesWayForANewClient) {
  tools::DevCdnOptions options = Options();
  options.connections.waiting = 4;
  options.connections.idle = 10min;  // only making way ends them
  Start(options);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 10; ++i) idle.push_back(std::make_unique<RawConnection>(server_->ApiPort()));
  EXPECT_EQ(Catalogue().value("catalogue", ""), published_.catalogue);
  EXPECT_TRUE(idle.front()->EndedByServer());  // the oldest
}

}  // namespace
}  // namespace tools_test
