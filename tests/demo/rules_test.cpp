// The demo's match-3 rules (demo/source/match3) in the real runner: a build
// folder of the demo's configuration, its Lua modules and the Lua checks of
// this folder, with one of the check scripts as its entry script, played on
// the virtual clock. The Lua side prints a line per failed check and a total.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "host/build_config.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tools/code_build.h"
#include "tools/lua_sources.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = M3_DEMO_DIR;
const fs::path kChecks = M3_RULES_TEST_DIR;

class DemoRulesTest : public ::testing::Test {
 protected:
  // Runs the entry script `script` of this folder; the runner's output.
  testsupport::CommandOutcome Run(const std::string& script) {
    const fs::path build = folder_.Path() / "build";
    fs::create_directories(build);
    fs::copy_file(kDemo / "config.json", build / "config.json");
    fs::copy_file(kChecks / script, build / "entry.lua");
    host::BuildConfig::LoadFromBuildFolder(build);  // the key the resources are ciphered with
    std::vector<tools::LuaSource> sources = tools::ReadLuaSources(kDemo / "source");
    for (auto& helper : tools::ReadLuaSources(kChecks / "modules")) sources.push_back(helper);
    tools::WriteBuildResources(sources, build / "resources");
    host::BuildConfig::ResetToDefaults();
    return testsupport::RunCommand(M3SHELL_PATH, "--build '" + build.string() + "' --data '" +
                                                     (folder_.Path() / "data").string() +
                                                     "' --fast --frames 600 --strict");
  }

  // The counts of the line "<name>: N checks, M failed"; fails the test without one.
  static void ExpectAllPassed(const testsupport::CommandOutcome& run, const std::string& name,
                              int at_least) {
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::smatch totals;
    const std::regex line(name + ": (\\d+) checks, (\\d+) failed");
    ASSERT_TRUE(std::regex_search(run.output, totals, line)) << run.output;
    EXPECT_GE(std::stoi(totals[1]), at_least) << run.output;
    EXPECT_EQ(totals[2], "0") << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
  }

  testsupport::TempDir folder_;
};

TEST_F(DemoRulesTest, KnownBoardsSwapsCascadesAndSeeds) {
  ExpectAllPassed(Run("rules_cases.lua"), "rules cases", 40);
}

TEST_F(DemoRulesTest, TheBotPlaysFiftySeededLevelsByTheRules) {
  const testsupport::CommandOutcome run = Run("bot_levels.lua");
  // Every move of every level brings dozens of checks.
  ExpectAllPassed(run, "bot levels", 50 * 100);
  EXPECT_NE(run.output.find("bot levels: 50 levels"), std::string::npos) << run.output;
}

}  // namespace
