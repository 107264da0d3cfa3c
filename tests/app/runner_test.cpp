// The m3shell runner end to end: the real executable on real build folders.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/test_key.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string output;  // stdout and stderr
};

// A run that hangs is killed after two minutes (exit status 124).
Outcome RunShell(const std::string& arguments) {
  const std::string command =
      "timeout -k 5 120 " + std::string(M3SHELL_PATH) + " " + arguments + " 2>&1";
  Outcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, got);
  const int status = ::pclose(pipe);
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

size_t CountLines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class RunnerTest : public ::testing::Test {
 protected:
  std::string Args(const fs::path& build, const std::string& more = "--fast --frames 50") {
    return "--build '" + build.string() + "' --data '" + (folder_.Path() / "data").string() + "' " +
           more;
  }
  void MakeBuild(const fs::path& build, const std::string& config, const std::string& entry) {
    fs::create_directories(build);
    std::ofstream(build / "config.json") << config;
    std::ofstream(build / "entry.lua") << entry;
  }
  std::string KeyConfig() {
    std::string key = host_test::GenerateKey();
    std::string escaped;
    for (char c : key) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    return "{\"cryptKey\": \"" + escaped + "\", \"offlineMode\": true}";
  }

  testsupport::TempDir folder_;
};

TEST_F(RunnerTest, DemoBuildRunsThroughTheLuaManagerAndQuits) {
  const Outcome run = RunShell(Args(M3_DEMO_DIR, "--fast --frames 1000"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::string& out = run.output;
  const size_t hello = out.find("demo: hello from a ciphered module, m3shell");
  const size_t frame1 = out.find("demo: frame 1\n");
  const size_t frame5 = out.find("demo: frame 5\n");
  const size_t quitting = out.find("demo: quitting after 5 frames");
  const size_t destroy = out.find("demo: LuaDestroy after 5 frames");
  ASSERT_NE(hello, std::string::npos) << out;
  ASSERT_NE(destroy, std::string::npos) << out;
  EXPECT_LT(hello, frame1);
  EXPECT_LT(frame1, frame5);
  EXPECT_LT(frame5, quitting);
  EXPECT_LT(quitting, destroy);
  EXPECT_EQ(out.find("demo: frame 6"), std::string::npos) << "quit ends the run after the frame";
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}

TEST_F(RunnerTest, DemoBuildMakesASceneWithALuaComponent) {
  const Outcome run = RunShell(Args(M3_DEMO_DIR, "--fast --frames 1000"));
  const std::string& out = run.output;
  const size_t ray = out.find("demo: a ray from the origin hits Ticker at distance 4.5");
  const size_t start = out.find("demo: Ticker Start");
  const size_t update = out.find("demo: Ticker Update 2");
  const size_t destroyed = out.find("demo: Ticker OnDestroy after 4 updates");
  const size_t lua_destroy = out.find("demo: LuaDestroy after 5 frames");
  ASSERT_NE(ray, std::string::npos) << out;
  ASSERT_NE(destroyed, std::string::npos) << out;
  EXPECT_LT(ray, start);
  EXPECT_LT(start, update);
  EXPECT_LT(update, destroyed);
  EXPECT_LT(destroyed, lua_destroy) << "components let go before LuaDestroy";
}

TEST_F(RunnerTest, BadConfigurationStopsStartUpWithOneLine) {
  struct Case {
    const char* what;
    std::string config;
    const char* expected;
  };
  const Case cases[] = {
      {"no key", "{\"offlineMode\": true}", "\"cryptKey\" is missing"},
      {"short key", "{\"cryptKey\": \"abc\"}", "\"cryptKey\" must be exactly 64"},
      {"unknown key", "{\"cryptKey\": \"" + std::string(64, 'k') + "\", \"offline\": true}",
       "unknown key \"offline\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path build = folder_.Path() / "build";
    MakeBuild(build, c.config, "print('must not run')");
    const Outcome run = RunShell(Args(build));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(CountLines(run.output), 1u) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("must not run"), std::string::npos);
  }
}

TEST_F(RunnerTest, BuildWithoutConfigOrEntryScriptFails) {
  const fs::path build = folder_.Path() / "build";
  fs::create_directories(build);
  Outcome run = RunShell(Args(build));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("config.json: cannot read"), std::string::npos) << run.output;

  std::ofstream(build / "config.json") << KeyConfig();
  run = RunShell(Args(build));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("entry.lua"), std::string::npos) << run.output;
}

// A folder where a file belongs is said to be one, not read as empty or as
// broken JSON.
TEST_F(RunnerTest, FolderInPlaceOfConfigOrEntryScriptIsAClearError) {
  const fs::path build = folder_.Path() / "build";
  fs::create_directories(build / "config.json");
  Outcome run = RunShell(Args(build));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("config.json: cannot read"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("it is a folder"), std::string::npos) << run.output;

  fs::remove(build / "config.json");
  std::ofstream(build / "config.json") << KeyConfig();
  fs::create_directories(build / "entry.lua");
  run = RunShell(Args(build, "--fast --frames 1"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("entry.lua: it is a folder"), std::string::npos) << run.output;
}

// The boot stops at the failed start: the error once, with its traceback,
// no repetition in later frames, and a failed run.
TEST_F(RunnerTest, EntryScriptErrorEndsTheBootOnceAndFailsTheRun) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), "function LuaUpdate() print('never') end\nerror('entry broke')");
  const Outcome run = RunShell(Args(build, "--fast --frames 200"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  const size_t first = run.output.find("entry broke");
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("stack traceback"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("entry broke", first + 1), std::string::npos) << "logged once";
  EXPECT_EQ(run.output.find("never"), std::string::npos) << "references stay empty";
}

// A limit also ends a run whose Lua never returns: the call still running
// when the limit has passed (with its grace) is interrupted, and the run fails.
TEST_F(RunnerTest, LuaThatNeverReturnsIsInterruptedPastTheLimit) {
  struct Case {
    const char* what;
    const char* entry;
    const char* limit;
    const char* logged;  // the line that reports the error
  };
  const Case cases[] = {
      // Lua starts when the boot screen has faded in (about 30 frames).
      {"entry script", "while true do end", "--fast --frames 100",
       "CodeUpdater: the start of the Lua game failed"},
      {"LuaUpdate", "function LuaUpdate() while true do end end", "--seconds 1",
       "Unhandled error in LuaManager.OnFrame"},
      {"LuaFixedUpdate", "function LuaFixedUpdate() while true do end end", "--frames 100",
       "Unhandled error in LuaManager.OnPhysicsStep"},
      {"error caught by pcall",
       "function LuaUpdate() while true do pcall(function() while true do end end) end end",
       "--fast --frames 100", "Unhandled error in LuaManager.OnFrame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path build = folder_.Path() / c.what;
    MakeBuild(build, KeyConfig(), c.entry);
    const Outcome run = RunShell(Args(build, c.limit));
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Lua interrupted: the run is past its limit"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("m3shell: Lua was interrupted"), std::string::npos) << run.output;
  }
}

// LuaDestroy still runs at the end of a run that ends at its limit.
TEST_F(RunnerTest, RunThatEndsAtItsLimitShutsDownNormally) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(),
            "local n = 0\nfunction LuaUpdate() n = n + 1 end\n"
            "function LuaDestroy() print('destroyed after ' .. n) end");
  const Outcome run = RunShell(Args(build, "--fast --frames 100"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("destroyed after "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("destroyed after 0"), std::string::npos) << run.output;
}

TEST_F(RunnerTest, LimitsThatCannotEndARunAreRefused) {
  for (const char* limit : {"--seconds nan", "--seconds inf", "--fps inf", "--fps 1e-300"}) {
    SCOPED_TRACE(limit);
    const Outcome run = RunShell(Args(M3_DEMO_DIR, limit));
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_EQ(run.output.rfind("m3shell: --", 0), 0u) << run.output;
  }
}

}  // namespace
