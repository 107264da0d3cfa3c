#pragma once
// A published CDN folder and a development CDN serving it on loopback, with
// clients for both listeners and the server's log.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/pipeline_fixture.h"
#include "tools/dev_cdn_server.h"

namespace tools_test {

inline constexpr const char* kBody = R"({"open_version":"0.14.1","device_id":"d","user_id":"0"})";

class DevCdnFixture : public PipelineTest {
 protected:
  DevCdnFixture() {
    Source("a.lua", "return 'a'");
    published_ = PublishSources().version;
  }
  tools::DevCdnOptions Options() {
    tools::DevCdnOptions options;
    options.cdn = cdn_;
    options.api_port = 0;
    options.cdn_port = 0;
    options.tls_folder = folder_.Path() / "tls";
    return options;
  }
  void Start() { Start(Options()); }
  void Start(const tools::DevCdnOptions& options) {
    server_ = std::make_unique<tools::DevCdnServer>(options, [this](const std::string& line) {
      std::lock_guard lock(log_mutex_);
      log_.push_back(line);
    });
    server_->Start();
  }
  httplib::Client Api() {
    httplib::Client client("127.0.0.1", server_->ApiPort());
    client.set_read_timeout(30);
    return client;
  }
  std::unique_ptr<httplib::SSLClient> Objects(const std::string& host = "localhost") {
    auto client = std::make_unique<httplib::SSLClient>(host, server_->CdnPort());
    client->set_ca_cert_path(server_->Tls().ca_file.c_str());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(30);
    return client;
  }
  // The API's answer; an empty object, and a failure, when there is none.
  nlohmann::json Catalogue() {
    auto res = Api().Post("/api/catalogue", kBody, "application/json");
    if (!res) {
      ADD_FAILURE() << "no answer: " << httplib::to_string(res.error());
      return nlohmann::json::object();
    }
    EXPECT_EQ(res->status, 200);
    return nlohmann::json::parse(res->body);
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(log_mutex_);
    return log_;
  }

  tools::PublishedVersion published_;
  // Declared before the server, so they outlive its threads, which log here
  // until the server is stopped.
  std::mutex log_mutex_;
  std::vector<std::string> log_;
  std::unique_ptr<tools::DevCdnServer> server_;
};

}  // namespace tools_test
