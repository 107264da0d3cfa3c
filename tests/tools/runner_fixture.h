#pragma once
// A build, a source folder and a CDN folder (pipeline_fixture.h) with m3cdn
// serving the CDN folder on free loopback ports, and the real runner and
// m3pack started as child processes against them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/child_process.h"
#include "tests/tools/pipeline_fixture.h"
#include "tools/cdn_folder.h"
#include "tools/code_build.h"

namespace tools_test {

struct Outcome {
  int exit_code = -1;
  std::string output;
  bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

inline Outcome RunGuarded(const std::vector<std::string>& argv) {
  // Hang guard only: every run here ends within seconds.
  std::vector<std::string> guarded = {"/usr/bin/timeout", "-k", "5", "120"};
  guarded.insert(guarded.end(), argv.begin(), argv.end());
  ChildProcess child(guarded);
  Outcome o;
  o.exit_code = child.Wait();
  o.output = child.Output();
  return o;
}

class RunnerPipelineTest : public PipelineTest {
 protected:
  RunnerPipelineTest() {
    // The build ships v1 of game.main and the same game.board as the CDN.
    Source("game/main.lua", "return 'v1'");
    Source("game/board.lua", "return 'board'");
    tools::WriteBuildResources(tools::ReadLuaSources(source_), build_ / "resources");
    WriteFile(build_ / "entry.lua",
              "print('entry: ' .. require('game.main') .. ' ' .. require('game.board'))\n"
              "local ok, extra = pcall(require, 'game.extra')\n"
              "print('extra: ' .. (ok and extra or 'absent'))\n"
              "CS.HostApplication.Quit()\n");
    fs::create_directories(cdn_);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{M3CDN_PATH, "--cdn", cdn_.string(), "--api-port", "0",
                                 "--cdn-port", "0", "--tls-dir", tls_.string()});
    const std::string banner = server_->WaitForOutput("CA file");
    api_port_ = PortAfter(banner, "api on");
    cdn_port_ = PortAfter(banner, "objects on");
    UseCdnHost("localhost:" + std::to_string(cdn_port_));
  }

  static int PortAfter(const std::string& banner, const std::string& label) {
    const size_t at = banner.find(label);
    if (at == std::string::npos) return -1;
    return std::stoi(banner.substr(banner.find(':', at) + 1));
  }
  // The build's config.json: this CDN host, and the publication keys it
  // trusts (none: unsigned publications, as without the key).
  void UseCdnHost(const std::string& host, const std::vector<std::string>& publication_keys = {}) {
    nlohmann::json config = {{"cryptKey", key_},
                             {"environmentName", "test"},
                             {"chinaTestClientApiHost", "127.0.0.1:" + std::to_string(api_port_)},
                             {"chinaTestCdnHost", host},
                             {"caFile", (tls_ / "ca.pem").string()}};
    if (!publication_keys.empty()) config["publicationKeys"] = publication_keys;
    std::ofstream(build_ / "config.json") << config.dump();
  }

  Outcome Shell(const std::vector<std::string>& limit = {"--fast", "--frames", "50000000"}) {
    std::vector<std::string> argv = {M3SHELL_PATH, "--build", build_.string(), "--data",
                                     data_.string()};
    argv.insert(argv.end(), limit.begin(), limit.end());
    return RunGuarded(argv);
  }
  Outcome Pack(std::vector<std::string> args) {
    args.insert(args.begin(), M3PACK_PATH);
    return RunGuarded(args);
  }
  std::vector<std::string> PublishArgs() const {
    return {"publish",        "--build", build_.string(), "--source",
            source_.string(), "--cdn",   cdn_.string()};
  }
  std::string CatalogueIdOf(const std::string& key) {
    const auto current = tools::CdnFolder(cdn_).ReadCurrent();
    for (const auto& [k, v] : ClientReads(ReadFile(cdn_ / "objects" / current->catalogue)))
      if (k == "Scripts/" + key) return v;
    return {};
  }

  fs::path tls_ = folder_.Path() / "tls";
  fs::path data_ = folder_.Path() / "data";
  std::unique_ptr<ChildProcess> server_;  // stopped with the fixture, whatever the outcome
  int api_port_ = -1;
  int cdn_port_ = -1;
};

}  // namespace tools_test
