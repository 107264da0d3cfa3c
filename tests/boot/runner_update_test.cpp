// An online update end to end through the runner: the real m3shell against
// the update services on loopback.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "host/build_config.h"
#include "host/crypt.h"
#include "tests/boot/publication.h"
#include "tests/boot/update_service.h"
#include "tests/host/test_key.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace boot_test {
namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::CommandOutcome;

Outcome RunShell(const std::string& arguments) {
  return testsupport::RunCommand(M3SHELL_PATH, arguments);
}

// Each test has a folder, key and service of its own, so its first run starts without downloaded
// data and the request counters start at zero.
class RunnerUpdateTest : public ::testing::Test {
 protected:
  RunnerUpdateTest() : key_(host_test::GenerateKey()) {
    // The publication is ciphered with the build's key.
    host::Crypt::SetKey(key_);
    // SetKey has to come first, because Publish ciphers the sources at once. The two files here
    // are the two code-file requests the tests count.
    service_.Publish(
        Publish({{"game/main", "return 'hello from the CDN'"}, {"game/board", "return 'board'"}}));
    service_.Start();
    const fs::path build = Build();
    fs::create_directories(build / "resources");
    // The hosts are known only now, since the service picks its addresses at run time. The API
    // host goes in without a port, the CDN host with one.
    nlohmann::json config = {{"cryptKey", key_},
                             {"environmentName", "test"},
                             {"chinaTestClientApiHost", service_.ApiHost()},
                             {"chinaTestCdnHost", service_.CdnHost()},
                             {"caFile", service_.CaFile()}};
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // shell is started.
    std::ofstream(build / "config.json") << config.dump();
    std::ofstream(build / "entry.lua")
        << "print('entry: ' .. require('game.main'))\nCS.HostApplication.Quit()\n";
  }
  // The key is set through a static call and would otherwise outlast this fixture.
  ~RunnerUpdateTest() override { host::Crypt::ClearKey(); }

  fs::path Build() const { return dir_ / "build"; }
  // On the virtual clock frames take no time while the exchanges take real
  // time, so the frame limit only guards against a hang: the entry script quits.
  std::string Args(const std::string& limits = "--fast --frames 50000000") const {
    return "--build '" + Build().string() + "' --data '" + (dir_ / "data").string() + "' " + limits;
  }
  int CodeFileRequests() const { return service_.Requests(Kind::CodeFile); }

  testsupport::TempDir dir_;
  std::string key_;
  UpdateService service_;
};

TEST_F(RunnerUpdateTest, FirstStartDownloadsTheCodeAndTheEntryScriptUsesIt) {
  Outcome run = RunShell(Args());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("entry: hello from the CDN"), std::string::npos) << run.output;
  for (const char* line :
       {"LoadingProgress.SetKeyPoint: StartGame", "LoadingProgress.SetKeyPoint: UpdateCatalog",
        "Download Success: game/main", "Download Code Finish",
        "LoadingProgress.SetKeyPoint: EnterPreload"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line;
  // Both published files are fetched, although the entry script requires just game.main.
  EXPECT_EQ(CodeFileRequests(), 2);

  // The next start finds everything current.
  run = RunShell(Args());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("entry: hello from the CDN"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Cached catalogue is the latest version."), std::string::npos);
  EXPECT_NE(run.output.find("Cached Md5-File is the latest version."), std::string::npos);
  // The counters run on across both starts, so an unchanged 2 means that the second start, with
  // the same data folder, fetched no code file.
  EXPECT_EQ(CodeFileRequests(), 2);
  EXPECT_EQ(service_.Requests(Kind::Catalogue), 1);
}

TEST_F(RunnerUpdateTest, UnreachableServiceLeavesTheRetryWindowAndLuaNeverStarts) {
  // Stopping the API alone is enough: the CDN still listens, but the catalogue id comes from the
  // API. The configuration keeps pointing at the stopped address.
  service_.Api().Stop();
  // This argument replaces the default limits entirely. The entry script, which would quit the
  // shell, never runs here, so the time limit has to end the run.
  const Outcome run = RunShell(Args("--seconds 1.5"));
  // Running into the time limit still counts as a normal exit.
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("entry:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("the CDN-information request failed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace boot_test
