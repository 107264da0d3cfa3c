// docs/lua-guide.md runs as written: its code blocks, in order, in one fresh
// folder. A block tagged with a file name (```lua src/game/hello.lua, shown
// to readers by the line before it, which ends with `src/game/hello.lua`:)
// writes that file; a shell block runs there with m3shell, m3pack and m3gems
// on the path and must succeed; a plain text block lists lines the last run's
// output holds, in order; a Lua block without a file name is the entry script
// of a copy of the build, run with --strict. Any other block fails the test,
// so no example can sit in the guide unrun.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/whole_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Block {
  std::string language;
  std::string file;   // empty: not a file
  std::string label;  // the last non-blank line before the block
  std::string text;
  size_t line = 0;  // of the opening fence
};

std::vector<Block> BlocksOf(const std::string& markdown) {
  std::vector<Block> blocks;
  std::istringstream lines(markdown);
  std::string line, last_text;
  size_t number = 0;
  Block* open = nullptr;
  while (std::getline(lines, line)) {
    ++number;
    if (open != nullptr) {
      if (line == "```") {
        open = nullptr;
      } else {
        open->text += line + "\n";
      }
      continue;
    }
    if (line.starts_with("```")) {
      Block block;
      std::istringstream info(line.substr(3));
      info >> block.language >> block.file;
      block.label = last_text;
      block.line = number;
      blocks.push_back(block);
      open = &blocks.back();
    } else if (!line.empty()) {
      last_text = line;
    }
  }
  EXPECT_EQ(open, nullptr) << "a block is not closed";
  return blocks;
}

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Each line of `expected` is a whole line of `output`, in the same order.
bool HoldsLinesInOrder(const std::string& output, const std::string& expected) {
  std::istringstream want(expected);
  std::istringstream have(output);
  std::string wanted, line;
  while (std::getline(want, wanted)) {
    if (wanted.empty()) continue;
    bool found = false;
    while (!found && std::getline(have, line)) found = line == wanted;
    if (!found) return false;
  }
  return true;
}

class LuaGuideTest : public ::testing::Test {
 protected:
  // Runs a shell block in the guide's folder.
  testsupport::CommandOutcome Shell(const std::string& commands, size_t line) {
    const fs::path script = folder_ / ("block-" + std::to_string(line) + ".sh");
    // The tools' folder first: the runner's folder of an older build may
    // still hold an m3pack of its own.
    const std::string path = fs::path(M3PACK_PATH).parent_path().string() + ":" +
                             fs::path(M3GEMS_PATH).parent_path().string() + ":" +
                             fs::path(M3SHELL_PATH).parent_path().string();
    WriteFile(script, "set -e -o pipefail\ncd '" + folder_.Path().string() + "'\nexport PATH='" +
                          path + "':\"$PATH\"\n" + commands);
    return testsupport::RunCommand("bash", "'" + script.string() + "'");
  }

  // Runs a Lua block as the entry script of a copy of the build.
  testsupport::CommandOutcome Snippet(const std::string& code, size_t line) {
    const fs::path copy = folder_ / ("snippet-" + std::to_string(line));
    fs::copy(folder_ / "build", copy, fs::copy_options::recursive);
    WriteFile(copy / "entry.lua", code);
    // A few frames once the entry script has run.
    WriteFile(copy / "steps.txt", "wait-lua\nwait 5\n");
    std::string args = "--build '" + copy.string() + "' --data '" + (folder_ / "data").string() +
                       "' --input '" + (copy / "steps.txt").string() + "' --fast --strict --quiet";
    if (fs::exists(folder_ / "src")) args += " --source '" + (folder_ / "src").string() + "'";
    return testsupport::RunCommand(M3SHELL_PATH, args);
  }

  testsupport::TempDir folder_;
};

TEST_F(LuaGuideTest, EveryBlockRunsAsTheGuideSays) {
  const std::string guide = engine::ReadExistingFile(fs::path(M3_SOURCE_DIR) / "docs/lua-guide.md");
  const std::vector<Block> blocks = BlocksOf(guide);
  ASSERT_GT(blocks.size(), 10u);
  testsupport::CommandOutcome last;
  bool ran = false;
  size_t runs = 0;
  for (const Block& b : blocks) {
    const std::string where = "docs/lua-guide.md:" + std::to_string(b.line);
    if (!b.file.empty()) {
      ASSERT_TRUE(b.language == "lua" || b.language == "json" || b.language == "text") << where;
      EXPECT_TRUE(b.label.ends_with("`" + b.file + "`:"))
          << where << ": the line before the block names another file: " << b.label;
      WriteFile(folder_ / b.file, b.text);
      continue;
    }
    if (b.language == "sh") {
      last = Shell(b.text, b.line);
    } else if (b.language == "lua") {
      last = Snippet(b.text, b.line);
    } else if (b.language == "text") {
      ASSERT_TRUE(ran) << where << ": an output block with no run before it";
      EXPECT_TRUE(HoldsLinesInOrder(last.output, b.text)) << where << ": expected the lines\n"
                                                          << b.text << "in the output\n"
                                                          << last.output;
      ran = false;  // one output block per run
      continue;
    } else {
      ADD_FAILURE() << where << ": a block the tests do not run (```" << b.language << ")";
      continue;
    }
    EXPECT_EQ(last.exit_code, 0) << where << "\n" << b.text << "output:\n" << last.output;
    ran = true;
    ++runs;
  }
  EXPECT_GT(runs, 5u);
}

// The output check: a missing line, lines in another order or part of a line
// do not pass.
TEST(LuaGuideChecksTest, OutputLinesMustAllAppearInOrder) {
  struct Case {
    const char* output;
    const char* expected;
    bool holds;
  };
  const Case cases[] = {
      {"a\nb\nc\n", "a\nc\n", true}, {"a\nb\nc\n", "c\na\n", false},
      {"a\nb\n", "a\nx\n", false},   {"ab\n", "a\n", false},  // whole lines only
      {"a\n", "\na\n\n", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoldsLinesInOrder(c.output, c.expected), c.holds) << c.output << "|" << c.expected;
  }
}

}  // namespace
