// Stock nginx serves a CDN folder's objects as the development CDN does: the
// folder is plain content-addressed files that any static server can serve.

#include <gtest/gtest.h>
#include <httplib.h>

#include "cdn/publication_statement.h"
#include "tests/tools/nginx_server.h"
#include "tests/tools/pipeline_fixture.h"
#include "tools/cdn_folder.h"
#include "tools/dev_cdn_server.h"

namespace tools_test {
namespace {

class NginxCdnTest : public PipelineTest {
 protected:
  NginxCdnTest() {
    Source("a.lua", "return 'a'");
    Source("b/c.lua", std::string(100000, '-') + "\nreturn 'c'");
    PublishSources();
    tools::DevCdnOptions options;
    options.cdn = cdn_;
    options.api_port = 0;
    options.cdn_port = 0;
    server_ = std::make_unique<tools::DevCdnServer>(options, nullptr);
    server_->Start();
  }
  std::unique_ptr<httplib::SSLClient> Client(int port) {
    auto client = std::make_unique<httplib::SSLClient>("localhost", port);
    client->set_ca_cert_path(server_->Tls().ca_file.c_str());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(30);
    client->set_decompress(false);  // the bytes as served
    return client;
  }
  std::unique_ptr<tools::DevCdnServer> server_;
};

TEST_F(NginxCdnTest, EveryObjectComesTheSameFromBoth) {
  NginxServer nginx(cdn_, server_->Tls().cert_file, server_->Tls().key_file,
                    folder_.Path() / "nginx");
  ASSERT_TRUE(nginx.Running()) << nginx.Output();
  auto from_nginx = Client(nginx.Port());
  auto from_m3cdn = Client(server_->CdnPort());
  size_t compared = 0, twins = 0;
  for (const auto& entry : fs::directory_iterator(cdn_ / "objects")) {
    if (entry.path().extension() == ".gz") continue;
    const std::string path = "/objects/" + entry.path().filename().string();
    SCOPED_TRACE(path);
    auto a = from_nginx->Get(path.c_str());
    auto b = from_m3cdn->Get(path.c_str());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(b->status, 200);
    EXPECT_EQ(a->body, ReadFile(entry.path()));
    EXPECT_EQ(a->body, b->body);
    EXPECT_EQ(a->get_header_value("Content-Length"), b->get_header_value("Content-Length"));
    ++compared;

    // To a client that accepts gzip both send the twin where there is one.
    const fs::path twin = tools::CdnFolder(cdn_).CompressedTwin(entry.path().filename().string());
    const httplib::Headers gzip = {{"Accept-Encoding", "gzip"}};
    a = from_nginx->Get(path.c_str(), gzip);
    b = from_m3cdn->Get(path.c_str(), gzip);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->body, fs::exists(twin) ? ReadFile(twin) : ReadFile(entry.path()));
    EXPECT_EQ(a->body, b->body);
    EXPECT_EQ(a->get_header_value("Content-Encoding"), b->get_header_value("Content-Encoding"));
    EXPECT_EQ(a->get_header_value("Vary"), b->get_header_value("Vary"));
    twins += fs::exists(twin);
  }
  EXPECT_EQ(compared, 4u);
  EXPECT_GE(twins, 2u);  // the large module and the catalogue
  auto outside = from_nginx->Get("/current.json");
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->status, 404);
}

TEST_F(NginxCdnTest, ASignedPublicationsStatementComesTheSameFromBoth) {
  tools::PublishOptions signed_publish;
  signed_publish.signing_key_pem = cdn::GeneratePublicationKey().private_key_pem;
  PublishSources(signed_publish);
  const std::string statement = tools::CdnFolder(cdn_).ReadCurrent()->statement;
  ASSERT_FALSE(statement.empty());
  NginxServer nginx(cdn_, server_->Tls().cert_file, server_->Tls().key_file,
                    folder_.Path() / "nginx");
  ASSERT_TRUE(nginx.Running()) << nginx.Output();
  const std::string path = "/objects/" + statement;
  auto a = Client(nginx.Port())->Get(path.c_str());
  auto b = Client(server_->CdnPort())->Get(path.c_str());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->status, 200);
  EXPECT_EQ(b->status, 200);
  EXPECT_EQ(a->body, ReadFile(cdn_ / "objects" / statement));
  EXPECT_EQ(a->body, b->body);
  EXPECT_NO_THROW(cdn::ParseStatement(a->body));
}

}  // namespace
}  // namespace tools_test
