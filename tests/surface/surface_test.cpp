// Each Lua script of tests/surface runs through the runner as the entry script
// of an offline build and must print "SURFACE PASS" with no failed check.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/whole_file.h"
#include "tests/host/test_key.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The scripts' names, as listed at configure time.
std::vector<std::string> SurfaceScripts() {
  std::vector<std::string> names;
  const std::string all = M3_SURFACE_SCRIPTS;
  for (size_t start = 0; start < all.size();) {
    size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    names.push_back(all.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

std::string QuoteForJson(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The entry script: the prelude, then the script loaded under its own name so
// that error lines point into it.
std::string EntryFor(const std::string& name) {
  const fs::path dir = M3_SURFACE_DIR;
  const std::string script = engine::ReadExistingFile(dir / (name + ".lua"));
  std::string level = "=";
  while (script.find("]" + level + "]") != std::string::npos) level += "=";
  return engine::ReadExistingFile(dir / "prelude.lua") + "\nlocal chunk = assert(load([" + level +
         "[\n" + script + "]" + level + "], '@" + name + ".lua'))\nchunk()\n";
}

class SurfaceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SurfaceTest, ScriptPassesThroughTheRunner) {
  testsupport::TempDir folder;
  const fs::path build = folder.Path() / "build";
  fs::create_directories(build);
  std::ofstream(build / "config.json")
      << "{\"cryptKey\": \"" << QuoteForJson(host_test::GenerateKey())
      << "\", \"offlineMode\": true}";
  std::ofstream(build / "entry.lua") << EntryFor(GetParam());
  // A script may come with input steps of its own (pause, taps, ...).
  const fs::path input = fs::path(M3_SURFACE_DIR) / (GetParam() + ".input");
  const std::string input_flag = fs::exists(input) ? " --input '" + input.string() + "'" : "";
  const auto run = testsupport::RunCommand(
      M3SHELL_PATH, "--build '" + build.string() + "' --data '" +
                        (folder.Path() / "data").string() + "' --fast --frames 900" + input_flag);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("SURFACE FAIL"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("SURFACE PASS"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SurfaceTest, ::testing::ValuesIn(SurfaceScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
