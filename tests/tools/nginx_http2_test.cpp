// The network client against Debian's nginx speaking HTTP/2 over TLS:
// exchanges under way together share one connection, and objects come as
// their gzip twins, decoded to the published bytes.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/main_thread_queue.h"
#include "net/http_client.h"
#include "tests/net/pump.h"
#include "tests/tools/nginx_server.h"
#include "tests/tools/pipeline_fixture.h"
#include "tools/cdn_folder.h"
#include "tools/dev_certificates.h"

namespace tools_test {
namespace {

struct AccessLine {
  std::string connection, protocol, request, status, bytes, coding;
};

std::vector<AccessLine> ReadAccessLog(const fs::path& file) {
  std::vector<AccessLine> lines;
  std::istringstream in(ReadFile(file));
  std::string text;
  while (std::getline(in, text)) {
    AccessLine line;
    std::istringstream fields(text);
    fields >> line.connection >> line.protocol;
    const size_t open = text.find('"'), close = text.rfind('"');
    line.request = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    rest >> line.status >> line.bytes >> line.coding;
    lines.push_back(line);
  }
  return lines;
}

class NginxHttp2Test : public PipelineTest {
 protected:
  NginxHttp2Test() {
    for (int i = 0; i < kModules; ++i) {
      std::string code;
      while (code.size() < 3000) code += "local row" + std::to_string(i) + " = { v = 42 }\n";
      Source("m" + std::to_string(i) + ".lua", code + "return " + std::to_string(i));
    }
    PublishSources();
    tls_ = tools::EnsureDevelopmentTls(folder_.Path() / "tls", {"localhost", "127.0.0.1"});
  }
  static constexpr int kModules = 8;
  tools::DevelopmentTls tls_;
};

TEST_F(NginxHttp2Test, ExchangesUnderWayTogetherShareOneConnection) {
  NginxServer nginx(cdn_, tls_.cert_file, tls_.key_file, folder_.Path() / "nginx", true);
  ASSERT_TRUE(nginx.Running()) << nginx.Output();
  const tools::CdnFolder folder(cdn_);
  std::vector<std::string> ids;
  for (const auto& entry : fs::directory_iterator(folder.Objects()))
    if (entry.path().extension() != ".gz") ids.push_back(entry.path().filename().string());
  ASSERT_EQ(ids.size(), kModules + 2u);

  auto queue = std::make_shared<engine::MainThreadQueue>();
  Tavik::Net::HttpClient client(queue, {.extra_ca_file = tls_.ca_file});
  std::map<std::string, Tavik::Net::LuaResponse> answers;
  // All sent before any answer is in: each would open a connection of its
  // own if it did not wait for the first one's handshake.
  for (const auto& id : ids) {
    Tavik::Net::HttpRequest request(
        "GET", "https://localhost:" + std::to_string(nginx.Port()) + "/objects/" + id);
    request.AcceptCompressedAnswer();
    client.Send(std::move(request), 30000,
                [&answers, id](Tavik::Net::LuaResponse r) { answers[id] = std::move(r); });
  }
  ASSERT_TRUE(net_test::PumpUntil(*queue, [&] { return answers.size() == ids.size(); }));
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    ASSERT_EQ(answers[id].rcode, Tavik::Net::ResultCode::Success);
    EXPECT_EQ(answers[id].statusCode, 200);
    EXPECT_EQ(answers[id].content.View(), ReadFile(folder.Object(id)));
  }

  const auto log = ReadAccessLog(folder_.Path() / "nginx" / "access.log");
  ASSERT_EQ(log.size(), ids.size());
  std::set<std::string> connections;
  size_t compressed = 0;
  for (const auto& line : log) {
    EXPECT_EQ(line.protocol, "HTTP/2.0") << line.request;
    connections.insert(line.connection);
    compressed += line.coding == "gzip";
  }
  EXPECT_EQ(connections.size(), 1u);
  EXPECT_GE(compressed, static_cast<size_t>(kModules));  // every module; the catalogue too
}

}  // namespace
}  // namespace tools_test
