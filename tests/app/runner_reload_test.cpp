// m3shell --source DIR [--watch]: the real runner on a build folder whose Lua
// code comes from a plain source folder, edited while the run goes on (the
// entry script rewrites the module's file, so the edit lands at a known frame).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A Lua component class whose Update counts in its behaviour table and
// prints the count with the frame and the code's version.
std::string CounterModule(const std::string& version) {
  return "local Counter = {}\n"
         "function Counter:Update()\n"
         "  self.n = (self.n or 0) + 1\n"
         "  print(string.format('counter " +
         version +
         " n=%d frame=%d', self.n, Frame))\n"
         "end\n"
         "function Counter:OnReload() print('hook: Counter reloaded') end\n"
         "return Counter\n";
}

// Lua long-string text of the given code.
std::string LongString(const std::string& code) {
  return "[==[" + code + "]==]";
}

class RunnerReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(build_ / "resources/game");
    fs::copy_file(fs::path(M3_DEMO_DIR) / "config.json", build_ / "config.json");
    // A module the build ships: with --source, code comes from the source
    // folder only, so it is not found.
    std::ofstream(build_ / "resources/game/Shipped.lua") << "return {}";
    fs::create_directories(source_ / "game");
    std::ofstream(source_ / "game/Counter.lua") << CounterModule("v1");
  }
  testsupport::CommandOutcome Run(const std::string& entry, const std::string& more) {
    std::ofstream(build_ / "entry.lua") << entry;
    return testsupport::RunCommand(M3SHELL_PATH, "--build '" + build_.string() + "' --data '" +
                                                     (folder_.Path() / "data").string() +
                                                     "' --source '" + source_.string() + "' " +
                                                     more);
  }
  std::string CounterFile() const { return (source_ / "game/Counter.lua").string(); }

  testsupport::TempDir folder_;
  fs::path build_ = folder_.Path() / "build";
  fs::path source_ = folder_.Path() / "src";
};

// The counter lines of the run, as (version, n, frame).
struct CounterLine {
  std::string version;
  int n, frame;
};
std::vector<CounterLine> CounterLines(const std::string& output) {
  std::vector<CounterLine> lines;
  const std::regex line("counter (v\\d) n=(\\d+) frame=(\\d+)");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
       it != std::sregex_iterator(); ++it)
    lines.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3])});
  return lines;
}

TEST_F(RunnerReloadTest, AnEditedComponentMethodRunsNextFrameWithItsStateKept) {
  const std::string entry =
      "local Counter = require('game.Counter')\n"
      "print('shipped module found: ' .. tostring(pcall(require, 'game.Shipped')))\n"
      "function CreateLuaComponent(object, class)\n"
      "  return setmetatable({}, {__index = class})\n"
      "end\n"
      "local function Rewrite(text)\n"
      "  local file = assert(io.open(" +
      LongString(CounterFile()) +
      ", 'w'))\n"
      "  file:write(text)\n"
      "  file:close()\n"
      "end\n"
      "Frame = 0\n"
      "function LuaUpdate()\n"
      "  Frame = Frame + 1\n"
      "  if Frame == 1 then CS.Engine.SceneObject('Counted'):AddLuaComponent(Counter) end\n"
      "  if Frame == 4 then Rewrite(" +
      LongString(CounterModule("v2")) +
      ") end\n"
      "  if Frame == 8 then Rewrite('local Counter = {}\\nCounter.Update = \\n') end\n"
      "  if Frame == 9 then Rewrite('error(\"no counter today\")') end\n"
      "  if Frame == 12 then CS.Engine.Application.Quit() end\n"
      "end\n";
  const auto run = Run(entry, "--watch --fast --frames 2000");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("shipped module found: false"), std::string::npos) << run.output;

  const auto lines = CounterLines(run.output);
  ASSERT_GE(lines.size(), 11u) << run.output;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    // The component's state survives every reload: one count throughout.
    EXPECT_EQ(lines[i].n, static_cast<int>(i) + 1);
    // Written in frame 4's LuaUpdate, the new code runs from frame 5 on; the
    // broken versions of frames 8 and 9 leave it running.
    EXPECT_EQ(lines[i].version, lines[i].frame <= 4 ? "v1" : "v2") << run.output;
  }
  // One reload, its hook, and one error line for each broken version.
  EXPECT_NE(run.output.find("reload: module game.Counter from " + CounterFile()),
            std::string::npos);
  EXPECT_NE(run.output.find("hook: Counter reloaded"), std::string::npos);
  const std::regex failure("reload: " + CounterFile() + ":(\\d+): [^\\n]*keeps its old code");
  std::vector<std::string> failed_lines;
  for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), failure);
       it != std::sregex_iterator(); ++it)
    failed_lines.push_back((*it)[1]);
  EXPECT_EQ(failed_lines, (std::vector<std::string>{"3", "1"})) << run.output;
}

TEST_F(RunnerReloadTest, WithoutWatchEditsWaitForTheNextRun) {
  const std::string entry =
      "local Counter = require('game.Counter')\n"
      "local file = assert(io.open(" +
      LongString(CounterFile()) +
      ", 'w'))\n"
      "file:write('return {}')\n"
      "file:close()\n"
      "local frames = 0\n"
      "function LuaUpdate()\n"
      "  frames = frames + 1\n"
      "  if frames == 5 then\n"
      "    print('still the first version: ' .. tostring(Counter.OnReload ~= nil))\n"
      "    CS.Engine.Application.Quit()\n"
      "  end\n"
      "end\n";
  const auto run = Run(entry, "--fast --frames 2000");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("still the first version: true"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("reload:"), std::string::npos) << run.output;
}

TEST_F(RunnerReloadTest, AMissingSourceFolderIsABadArgument) {
  fs::remove_all(source_);
  const auto run = Run("", "--watch --fast --frames 1");
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_NE(run.output.find("source folder"), std::string::npos) << run.output;
}

}  // namespace
