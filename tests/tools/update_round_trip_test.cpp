// The pipeline end to end: m3pack publishes, m3cdn (or nginx for the
// objects) serves on loopback, and the real runner updates a build from it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

#include "host/code_store.h"
#include "tests/tools/nginx_server.h"
#include "tests/tools/runner_fixture.h"

namespace tools_test {
namespace {

class UpdateRoundTrip : public RunnerPipelineTest {};

// The build ships main as v1 and the same board as the source folder, so of the three published
// modules only the changed main and the new extra may be downloaded.
TEST_F(UpdateRoundTrip, PublishVerifyAndUpdateThroughTheRunner) {
  // The port stays -1 when the server's banner lacks its label. It is checked here, with the
  // server's output, because a fixture constructor cannot use fatal assertions.
  ASSERT_GT(cdn_port_, 0) << server_->Output();
  Source("game/main.lua", "return 'v2'");
  Source("game/extra.lua", "return 'extra-v2'");
  const Outcome published = Pack(PublishArgs());
  ASSERT_EQ(published.exit_code, 0) << published.output;
  const Outcome verified = Pack({"verify", "--cdn", cdn_.string(), "--build", build_.string()});
  ASSERT_EQ(verified.exit_code, 0) << verified.output;

  Outcome run = Shell();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.Has("entry: v2 board")) << run.output;
  EXPECT_TRUE(run.Has("extra: extra-v2")) << run.output;
  EXPECT_TRUE(run.Has("Download Success: game/main"));
  EXPECT_TRUE(run.Has("Download Success: game/extra"));
  EXPECT_FALSE(run.Has("Download Start: game/board")) << "the build's own copy is current";
  EXPECT_TRUE(run.Has("2/2 files")) << run.output;
  // Stored as served: each stored file is the published object of its key.
  for (const std::string key : {"game/main", "game/extra"})
    EXPECT_EQ(cdn::ObjectIdOf(ReadFile(host::CodeStoreFile(data_, key))), CatalogueIdOf(key))
        << key;

  // An unchanged publish writes nothing, and the next start downloads nothing.
  const auto before = Snapshot(cdn_);
  // The snapshot compares inodes and change times too, so rewriting a file with identical bytes
  // would also fail here.
  const Outcome again = Pack(PublishArgs());
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_TRUE(again.Has("nothing changed")) << again.output;
  EXPECT_EQ(Snapshot(cdn_), before);
  // The data folder outlives each run, so this start finds the modules the first one stored.
  run = Shell();
  EXPECT_TRUE(run.Has("entry: v2 board")) << run.output;
  EXPECT_FALSE(run.Has("Download Start: game/")) << run.output;
}

// The hook throws out of Publish before the switch. A client must then see the old catalogue as
// current, and a later publish must complete from whatever the interrupted one left in the folder.
TEST_F(UpdateRoundTrip, APublishInterruptedBeforeCurrentJsonLeavesTheOldVersionServed) {
  Source("game/main.lua", "return 'v2'");
  PublishSources();
  // This run also fills the data folder with v2 and its catalogue, which the check for a cached
  // catalogue below depends on.
  ASSERT_TRUE(Shell().Has("entry: v2 board"));

  Source("game/main.lua", "return 'v3'");
  tools::PublishOptions interrupted;
  interrupted.before_switch = [] { throw std::runtime_error("killed before the switch"); };
  EXPECT_THROW(PublishSources(interrupted), std::runtime_error);
  Outcome run = Shell();
  EXPECT_TRUE(run.Has("entry: v2 board")) << run.output;
  EXPECT_TRUE(run.Has("Cached catalogue is the latest version.")) << run.output;
  EXPECT_FALSE(run.Has("Download Start: game/")) << run.output;

  // Same sources without the hook, so the only difference from the failed attempt is that the
  // switch happens.
  PublishSources();  // the publish done
  run = Shell();
  EXPECT_TRUE(run.Has("entry: v3 board")) << run.output;
}

TEST_F(UpdateRoundTrip, AClientBelowTheLowestAcceptedVersionGetsTheUpdateNotice) {
  Source("game/main.lua", "return 'v2'");
  // The empty cdn is only a placeholder: PublishSources overwrites it with the fixture's folder.
  PublishSources({.cdn = {}, .cdn_version = {}, .min_client_version = "99.0"});
  // The boot stops at the notice, so a time limit ends the run.
  const Outcome run = Shell({"--seconds", "2"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.Has("boot: window: Please update to the latest version from the store."))
      << run.output;
  EXPECT_FALSE(run.Has("entry:")) << run.output;
  // The notice must come before any object is requested, the catalogue included, so no object path
  // may appear in the server's output.
  EXPECT_FALSE(server_->Output().find("/objects/") != std::string::npos) << server_->Output();
  EXPECT_FALSE(fs::exists(host::CodeStoreFile(data_, "game/main")));
}

TEST_F(UpdateRoundTrip, NginxServesTheObjectsOfAFullUpdate) {
  Source("game/main.lua", "return 'v2'");
  Source("game/extra.lua", "return 'extra-v2'");
  PublishSources();
  // The API stays m3cdn's; the objects come from nginx with m3cdn's certificate.
  NginxServer nginx(cdn_, tls_ / "server.pem", tls_ / "server-key.pem", folder_.Path() / "nginx");
  ASSERT_TRUE(nginx.Running()) << nginx.Output();
  // The port is known only once nginx has started, so config.json is rewritten here, after the
  // publish and before the runner reads it.
  UseCdnHost("localhost:" + std::to_string(nginx.Port()));
  const Outcome run = Shell();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.Has("entry: v2 board")) << run.output;
  EXPECT_TRUE(run.Has("extra: extra-v2")) << run.output;
  // Without this check the update could pass with m3cdn still serving the objects, since it runs
  // on the same folder.
  EXPECT_EQ(server_->Output().find("/objects/"), std::string::npos) << "objects came from m3cdn";
  const std::string access = ReadFile(folder_.Path() / "nginx" / "access.log");
  EXPECT_NE(access.find("GET /objects/" + CatalogueIdOf("game/extra")), std::string::npos)
      << access;
  // One connection, kept alive, for the whole update.
  std::set<std::string> connections;
  std::istringstream lines(access);
  // The first field of each access log line identifies the connection, so the set's size is the
  // number of connections used.
  for (std::string line; std::getline(lines, line);)
    connections.insert(line.substr(0, line.find(' ')));
  EXPECT_EQ(connections.size(), 1u) << access;
}

TEST_F(UpdateRoundTrip, AnHttp2UpdateThroughNginxTakesTheTwinsOverOneConnection) {
  Source("game/main.lua", "return 'v2'");
  // Repeated Lua comments make the module large and easy to compress without changing what it
  // returns. Each line is 30 bytes, so the loop stops after 667 lines, at 20010 bytes.
  std::string big;
  while (big.size() < 20000) big += "-- a cell: kind gem, value 42\n";
  Source("game/extra.lua", big + "return 'extra-v2'");
  PublishSources();
  NginxServer nginx(cdn_, tls_ / "server.pem", tls_ / "server-key.pem", folder_.Path() / "nginx",
                    /*http2=*/true);
  ASSERT_TRUE(nginx.Running()) << nginx.Output();
  UseCdnHost("localhost:" + std::to_string(nginx.Port()));
  const Outcome run = Shell();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.Has("entry: v2 board")) << run.output;
  EXPECT_TRUE(run.Has("extra: extra-v2")) << run.output;

  const tools::CdnFolder folder(cdn_);
  // Objects are requested by id, not by module key, so the log has to be searched for the id the
  // catalogue gives.
  const std::string extra = CatalogueIdOf("game/extra");
  const std::string access = ReadFile(folder_.Path() / "nginx" / "access.log");
  std::set<std::string> connections;
  // Set from the log line that requests the extra module: it must end with the size of the
  // compressed twin on disk and the gzip coding. The size of the plain object there would leave
  // this false.
  bool extra_as_twin = false;
  size_t requests = 0;
  std::istringstream lines(access);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string connection, protocol;
    fields >> connection >> protocol;
    connections.insert(connection);
    EXPECT_EQ(protocol, "HTTP/2.0") << line;
    ++requests;
    // The twin went over the wire: its size, and the coding.
    if (line.find("/objects/" + extra + " ") != std::string::npos)
      extra_as_twin = line.ends_with(
          " " + std::to_string(fs::file_size(folder.CompressedTwin(extra))) + " gzip");
  }
  // The board module is missing from the count because the build's copy is current; a fifth
  // request would mean a needless download or a retry.
  EXPECT_EQ(requests, 4u) << access;  // catalogue, manifest, main, extra
  EXPECT_EQ(connections.size(), 1u) << access;
  // The transfer was compressed, yet the stored file must hash to the id of the uncompressed
  // object, which the last check confirms.
  EXPECT_TRUE(extra_as_twin) << access;
  // Stored as published: the decoded bytes.
  EXPECT_EQ(cdn::ObjectIdOf(ReadFile(host::CodeStoreFile(data_, "game/extra"))), extra);
}

}  // namespace
}  // namespace tools_test
