#pragma once
// A build folder for the demo's Lua, played by the real runner: the demo's
// configuration and streaming files, its Lua modules (demo/source) with the
// Lua checks of this folder (modules/), and one of the check scripts here as
// the entry script, run on the virtual clock with --strict. The Lua side
// prints a line per failed check and then "<name>: N checks, M failed".

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "host/build_config.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tools/code_build.h"
#include "tools/lua_sources.h"

namespace demo_test {

namespace fs = std::filesystem;

inline const fs::path kDemo = M3_DEMO_DIR;
inline const fs::path kChecks = M3_DEMO_CHECKS_DIR;

class DemoLuaBuild : public ::testing::Test {
 protected:
  // Runs the entry script `script` of this folder; the runner's output.
  testsupport::CommandOutcome Run(const std::string& script) {
    const fs::path build = folder_.Path() / "build";
    fs::create_directories(build);
    fs::copy_file(kDemo / "config.json", build / "config.json");
    fs::copy(kDemo / "streaming", build / "streaming", fs::copy_options::recursive);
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

  // The run ended well and its line "<name>: N checks, 0 failed" counts at
  // least `at_least` checks.
  static void ExpectAllPassed(const testsupport::CommandOutcome& run, const std::string& name,
                              int at_least) {
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::smatch totals;
    ASSERT_TRUE(
        std::regex_search(run.output, totals, std::regex(name + ": (\\d+) checks, (\\d+) failed")))
        << run.output;
    EXPECT_GE(std::stoi(totals[1]), at_least) << run.output;
    EXPECT_EQ(totals[2], "0") << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
  }

  testsupport::TempDir folder_;
};

}  // namespace demo_test
