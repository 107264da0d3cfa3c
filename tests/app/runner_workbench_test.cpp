// The runner as a Lua developer's workbench, end to end on the real
// executable: the console on standard input, the lua and wait-lua steps,
// --stats, the log's levels, repeated error lines, runs that end before Lua
// started, and the frame-rate display on screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/assets/texture.h"
#include "engine/io/whole_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::CommandOutcome;

// Matches may overlap, because each search restarts one character after the last hit: Count("aaa",
// "aa") is 2. The tests use it where a text must appear exactly once, which a plain find cannot
// show.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each part found in the text, each after the one before it.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& parts) {
  // Each search begins where the previous match ended, so a text listed twice has to occur twice.
  // Taking the earliest match each time leaves the most output for the parts still to come.
  size_t from = 0;
  for (const auto& part : parts) {
    const size_t at = text.find(part, from);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << "'" << part << "' missing (in order) in:\n" << text;
    from = at + part.size();
    // With "entry ran\n11\n" and the parts "entry ran\n" and "\n11\n", the first match ends at 10;
    // stepping back to 9 lets the second begin at the shared line feed. Without this, two
    // whole-line parts would match only with an empty line between them. The part holds at least
    // that line feed, so the position cannot drop below zero.
    if (part.ends_with('\n')) --from;  // the next part may start with this line feed
  }
  return ::testing::AssertionSuccess();
}

// Build and File write the inputs into a temporary folder and Run starts the executable on them.
// GoogleTest makes a new fixture for each test, so folder and build counter are not shared between
// tests, while the runs inside one test share both.
class WorkbenchTest : public ::testing::Test {
 protected:
  // An offline build of the entry script; its folder.
  fs::path Build(const std::string& entry) {
    // The counter is raised before use, giving build1, build2 and so on, so a test can keep two
    // entry scripts side by side without one overwriting the other.
    const fs::path build = folder_.Path() / ("build" + std::to_string(++builds_));
    fs::create_directories(build);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the runner is started on it.
    std::ofstream(build / "config.json")
        << "{\"cryptKey\": \"" << std::string(64, 'k') << "\", \"offlineMode\": true}";
    std::ofstream(build / "entry.lua") << entry;
    return build;
  }
  // Writing a name again replaces the earlier contents, so scripts needed together in one test
  // take different names, such as good.txt and bad.txt.
  fs::path File(const std::string& name, const std::string& text) {
    const fs::path file = folder_.Path() / name;
    std::ofstream(file) << text;
    return file;
  }
  // The extra text is appended as it stands, which lets callers pass a redirection such as <
  // 'file' as well as options; they quote their own paths. The data folder is the same for every
  // run of a test, even across different builds.
  Outcome Run(const fs::path& build, const std::string& more) {
    return testsupport::RunCommand(M3SHELL_PATH, "--build '" + build.string() + "' --data '" +
                                                     (folder_.Path() / "data").string() +
                                                     "' --fast " + more);
  }

  testsupport::TempDir folder_;
  int builds_ = 0;
};

// The expected figures in several tests come from these globals: score + 1 is 11, Twice(score) is
// 20, score + 5 is 15 and #list is 3. They must stay global, since a local would not be visible to
// the console or to lua steps.
constexpr const char* kScoreEntry =
    "score = 10\nlist = {1, 2, 3}\nprint('entry ran')\nfunction LuaUpdate() end\n";

// Lines wait for the entry script, run as expression or statement, errors
// take one line each and the console goes on; the end of the input ends a
// run without other limits.
TEST_F(WorkbenchTest, ConsoleRunsLinesInTheGamesEnvironment) {
  // The function Twice is spread over three lines, so the console has to gather lines until the
  // statement is complete. The table t holds itself, which the printed form must show as a
  // reference to <table 1> and not follow forever. The variable board is still printed after
  // Destroy, now marked as destroyed.
  const fs::path input = File("console.txt",
                              "score + 1\n"
                              "t = {1, 2, x = {y = 'z'}}\n"
                              "t.self = t\n"
                              "t\n"
                              "x = = 1\n"
                              "error('boom')\n"
                              "function Twice(n)\n"
                              "  return n * 2\n"
                              "end\n"
                              "Twice(score), #list\n"
                              "board = CS.Engine.SceneObject('Board')\n"
                              "board\n"
                              "CS.Engine.SceneObject.Destroy(board)\n"
                              "board\n"
                              "describe(list, 1) == describe(list)\n");
  const Outcome run = Run(Build(kScoreEntry), "--console < '" + input.string() + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // A part with a line feed at both ends pins a whole line, so 11 inside a longer number would not
  // pass. The syntax error stands on the fifth input line yet is reported as console:1, as lines
  // are numbered from the start of each statement. Several values of one line are separated by
  // tabs.
  EXPECT_TRUE(InOrder(
      run.output, {"entry ran\n", "\n11\n", "<1>{1, 2, self = <table 1>, x = {y = \"z\"}}\n",
                   "console:1: unexpected symbol near '='\n", "console:1: boom\n", "\n20\t3\n",
                   "Engine.SceneObject \"Board\"\n", "Engine.SceneObject \"Board\" (destroyed)\n",
                   "\ntrue\n"}));
  // A single hit also shows that the input line error('boom') is not echoed to the output.
  EXPECT_EQ(Count(run.output, "boom"), 1u) << run.output;
  EXPECT_EQ(run.output.find("stack traceback"), std::string::npos) << run.output;
}

// A statement left open at the end of the input is a syntax error; the run
// still ends with the input.
TEST_F(WorkbenchTest, ConsoleInputEndingInsideAStatementIsAnError) {
  const fs::path input = File("console.txt", "function Open()\n  return 1\n");
  const Outcome run = Run(Build(kScoreEntry), "--console --strict < '" + input.string() + "'");
  // The exit code comes from --strict: the console test above also logs errors, but runs without
  // that option and ends with 0.
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("console:2: 'end' expected"), std::string::npos) << run.output;
}

TEST_F(WorkbenchTest, LuaStepRunsCodeAndItsErrorFailsTheRun) {
  const fs::path build = Build(kScoreEntry);
  // The steps share one Lua state: the second changes score from 10 to 15 and the third reads it
  // back. The trailing Lua comment and both kinds of quotes must reach Lua unchanged.
  const fs::path good = File("good.txt",
                             "wait-lua\n"
                             "lua score = score + 5\n"
                             "lua score, #list  -- '#' is Lua's here\n"
                             "lua print(\"quoted \" .. 'words')\n");
  Outcome run = Run(build, "--input '" + good.string() + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(InOrder(run.output, {"entry ran\n", "\n15\t3\n", "quoted words\n"}));

  const fs::path bad =
      File("bad.txt", "wait-lua\nlua nothing.here = 1\nlua print('not reached')\n");
  run = Run(build, "--input '" + bad.string() + "'");
  // No --strict is given here, so the failing step alone must turn the exit code to 1.
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find(bad.string() + ":2: lua:1: attempt to index a nil value"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("not reached"), std::string::npos) << run.output;
}

// Steps start after the first frame, the entry script after the boot: the
// lua step sees its globals only after wait-lua.
TEST_F(WorkbenchTest, WaitLuaWaitsUntilTheEntryScriptHasRun) {
  const fs::path build = Build(kScoreEntry);
  // Joining nil to a string is an error in Lua, so without tostring the first step would fail the
  // run before wait-lua was reached.
  const fs::path script = File("steps.txt",
                               "lua print('before: ' .. tostring(score))\n"
                               "wait-lua\n"
                               "lua print('after: ' .. tostring(score))\n");
  Outcome run = Run(build, "--input '" + script.string() + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(InOrder(run.output, {"before: nil\n", "entry ran\n", "after: 10\n"}));

  // When the entry script raises an error, wait-lua must fail at its own line, 2, and the step
  // after it must not run.
  const fs::path broken = Build("error('entry broke')");
  run = Run(broken, "--input '" + script.string() + "'");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find(script.string() + ":2: wait-lua: the entry script failed"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("after:"), std::string::npos) << run.output;
}

TEST_F(WorkbenchTest, StatsArePrintedAtTheEnd) {
  // The loop of 20000 additions gives Lua a time above zero to report, and the forced collections
  // in the first three updates give the collection count a lower bound of 3.
  const fs::path build = Build(
      "local n = 0\n"
      "function LuaUpdate()\n"
      "  n = n + 1\n"
      "  if n <= 3 then collectgarbage() end\n"
      "  local s = 0 for i = 1, 20000 do s = s + i end\n"
      "end\n");
  const Outcome run = Run(build, "--frames 120 --stats");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::smatch frames, lua;
  // ASSERT leaves the test when the line is absent; going on would hand empty captures to
  // std::stod, which throws on them.
  ASSERT_TRUE(std::regex_search(run.output, frames,
                                std::regex("stats: 120 frames; frame time median ([0-9.]+) ms, "
                                           "99th percentile ([0-9.]+) ms, worst ([0-9.]+) ms\n")))
      << run.output;
  const double median = std::stod(frames[1]), p99 = std::stod(frames[2]),
               worst = std::stod(frames[3]);
  EXPECT_GT(worst, 0);
  EXPECT_LE(median, p99);
  EXPECT_LE(p99, worst);
  ASSERT_TRUE(std::regex_search(
      run.output, lua,
      std::regex("stats: Lua ([0-9.]+) ms a frame \\(([0-9]+)% of the frame time\\); Lua memory "
                 "([0-9]+) KiB at the end, ([0-9]+) KiB at most; ([0-9]+) collections\n")))
      << run.output;
  EXPECT_GT(std::stod(lua[1]), 0);
  EXPECT_LE(std::stoi(lua[2]), 100);
  EXPECT_GT(std::stoi(lua[3]), 0);
  EXPECT_GE(std::stoi(lua[4]), std::stoi(lua[3]));
  EXPECT_GE(std::stoi(lua[5]), 3) << "three full collections at least";
  // The backward search from the match's start finds the "stats:" of the frame line itself.
  // Equality with the first hit means no other "stats:" comes before it.
  EXPECT_EQ(run.output.find("stats:"), run.output.rfind("stats:", frames.position(0)))
      << "after everything the run printed";

  const Outcome without = Run(build, "--frames 30");
  EXPECT_EQ(without.output.find("stats:"), std::string::npos) << without.output;
}

TEST_F(WorkbenchTest, LogLevelAndQuietChooseWhatIsShown) {
  const fs::path build = Build(
      "print('lua printed')\n"
      "CS.Engine.DebugLog.LogWarning('lua warned')\n"
      "local n = 0\n"
      "function LuaUpdate() n = n + 1 if n == 1 then error('lua failed') end end\n");
  // Waiting for the entry script and then a little longer gives LuaUpdate the chance to raise its
  // one error before the steps run out.
  const fs::path script = File("steps.txt", "wait-lua\nwait 2\n");
  // One run is made per case. The table sets --quiet apart from --log-level warning: both drop the
  // host's info lines, but only --quiet keeps what Lua prints.
  struct Case {
    const char* options;
    std::vector<const char*> shown, hidden;
  };
  // "Download Code Finish" and "boot: " are the host's info lines.
  const Case cases[] = {
      {"",
       {"Download Code Finish", "boot: ", "lua printed", "Warning: lua warned", "lua failed"},
       {"steps.txt:2: wait 2"}},
      {"--log-level debug", {"Download Code Finish", "lua printed", "steps.txt:2: wait 2"}, {}},
      {"--log-level warning",
       {"Warning: lua warned", "lua failed"},
       {"Download Code Finish", "lua printed"}},
      {"--log-level error", {"lua failed"}, {"Download Code Finish", "lua printed", "lua warned"}},
      {"--quiet",
       {"lua printed", "Warning: lua warned", "lua failed"},
       {"Download Code Finish", "boot: ", "steps.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const Outcome run = Run(build, std::string(c.options) + " --input '" + script.string() + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    for (const char* part : c.shown) EXPECT_NE(run.output.find(part), std::string::npos) << part;
    for (const char* part : c.hidden)
      EXPECT_EQ(run.output.find(part), std::string::npos) << part << "\n" << run.output;
  }
}

// The same error frame after frame is shown once; the count comes at the
// next line shown, and --strict still counts every one.
TEST_F(WorkbenchTest, RepeatedErrorLinesAreShownOnceWithTheirCount) {
  // Updates 1 to 40 raise the same error and update 41 prints. One error line is shown and 39 are
  // folded into the count, which "recovered" brings out, while --strict reports all 40.
  const fs::path build = Build(
      "local n = 0\n"
      "function LuaUpdate()\n"
      "  n = n + 1\n"
      "  if n <= 40 then error('again') elseif n == 41 then print('recovered') end\n"
      "end\n");
  const Outcome run =
      Run(build, "--strict --input '" + File("s.txt", "wait-lua\nwait 60\n").string() + "'");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_EQ(Count(run.output, "entry.lua:4: again"), 1u) << run.output;
  EXPECT_TRUE(InOrder(run.output, {"entry.lua:4: again", "(the error above repeated 39 times)\n",
                                   "recovered\n", "m3shell: --strict: 40 error lines in the log"}));

  // A run that ends while the error repeats says the count at the end, before
  // the figures of --stats.
  const Outcome ending =
      Run(build, "--stats --quiet --input '" + File("t.txt", "wait-lua\nwait 9\n").string() + "'");
  // The short wait ends the run before update 41, so no later Lua line brings the count out. The
  // number is left open in the expected text.
  EXPECT_TRUE(
      InOrder(ending.output, {"entry.lua:4: again", "(the error above repeated ", "stats: "}));
  EXPECT_EQ(Count(ending.output, "entry.lua:4: again"), 1u) << ending.output;
}

TEST_F(WorkbenchTest, ARunThatEndsBeforeTheEntryScriptRanSaysSo) {
  const fs::path build = Build(kScoreEntry);
  // The text stops after the frame count, so whatever follows in the parentheses is free to
  // change.
  const std::string line = "m3shell: the run ended before the entry script ran (after 5 frames";
  Outcome run = Run(build, "--frames 5");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(Count(run.output, line), 1u) << run.output;
  EXPECT_EQ(run.output.find("entry ran"), std::string::npos);

  run = Run(build, "--frames 5 --strict");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_EQ(Count(run.output, line), 1u) << run.output;

  // The same build and --strict pass with 200 frames, so the failure above comes from the early
  // end and not from the script.
  run = Run(build, "--frames 200 --strict");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("before the entry script ran"), std::string::npos) << run.output;
}

TEST_F(WorkbenchTest, HelpNamesTheWorkbenchOptionsAndSteps) {
  // Called directly, because Run would add --build and --data, and the help has to work without
  // them.
  const Outcome run = testsupport::RunCommand(M3SHELL_PATH, "--help");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* part : {"--console", "--stats", "--log-level error|warning|info|debug",
                           "--quiet", "wait-lua [TIMEOUT_S]", "lua CODE", "describe()"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
}

// An FpsDisplay placed by Lua writes the frame rate into its text once its
// warm-up has passed, and the picture of the screen shows it.
TEST_F(WorkbenchTest, FrameRateDisplayShowsOnScreen) {
  // The black image is stretched over the whole canvas by its anchors, so the bright pixels
  // counted below measure the white text. The label is a global so that the lua step can read its
  // text.
  const fs::path build = Build(R"(
    local E = CS.Engine
    local canvas = E.SceneObject.Find("Canvas")
    local back = E.SceneObject("Back", canvas)
    back:AddComponent(E.UI.Image).color = E.Color(0, 0, 0)
    local rect = back:GetComponent(E.UI.UIRectangle)
    rect.anchorMin, rect.anchorMax, rect.sizeDelta = E.Vector2(0, 0), E.Vector2(1, 1), E.Vector2(0, 0)
    local fps = E.SceneObject("Fps", canvas)
    label = fps:AddComponent(E.UI.Text)
    label.fontSize, label.color = 60, E.Color(1, 1, 1)
    fps:GetComponent(E.UI.UIRectangle).sizeDelta = E.Vector2(700, 120)
    fps:AddComponent(CS.FpsDisplay)
  )");
  const fs::path shot = folder_.Path() / "fps.png";
  const fs::path script = File("steps.txt", "wait-lua\nwait-seconds 4.5\nlua label.text\n");
  const Outcome run = Run(build, "--screen 360x640 --strict --input '" + script.string() +
                                     "' --snapshot '" + shot.string() + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The quotes belong to the expected output: a lua step shows a string value quoted, unlike
  // print.
  EXPECT_NE(run.output.find("\"Fps: 60, Lowest: 60\"\n"), std::string::npos) << run.output;
  const auto picture = engine::Texture::FromPng(engine::ReadExistingFile(shot));
  int lit = 0;
  // Each comparison adds 0 or 1, so faint glyph edges at 128 or below are not counted. The limit
  // of 300 is a small part of the 230400 pixels of a 360x640 screen.
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) lit += picture->PixelAt(x, y).r > 128;
  EXPECT_GT(lit, 300) << "the glyphs of the text";
}

// dump-tree writes the scene (or one tree) as a scene file, to a file or to
// standard output; a path that names no object fails the step.
TEST_F(WorkbenchTest, DumpTreeWritesTheTreeAsASceneFile) {
  const fs::path build = Build(
      "local E = CS.Engine\n"
      "local panel = E.SceneObject('Panel', E.SceneObject.Find('Canvas'))\n"
      "panel:AddComponent(E.UI.Text).text = 'Hello'\n"
      "function LuaUpdate() end\n");
  const fs::path out = folder_.Path() / "panel.json";
  // The good dump comes before the failing one, so the run ends with 1 and panel.json can still be
  // checked afterwards.
  const fs::path steps = File("steps.txt", "wait-lua\ndump-tree Canvas/Panel \"" + out.string() +
                                               "\"\ndump-tree Canvas/None\n");
  const Outcome o = Run(build, "--input '" + steps.string() + "'");
  EXPECT_EQ(o.exit_code, 1) << o.output;
  EXPECT_NE(o.output.find("dump-tree: no object at Canvas/None"), std::string::npos) << o.output;
  const std::string text = engine::ReadExistingFile(out);
  EXPECT_NE(text.find("\"name\": \"Panel\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"text\": \"Hello\""), std::string::npos) << text;

  const fs::path whole = File("whole.txt", "wait-lua\ndump-tree\n");
  const Outcome all = Run(build, "--input '" + whole.string() + "'");
  EXPECT_EQ(all.exit_code, 0) << all.output;
  EXPECT_NE(all.output.find("\"format\": \"m3scene 1\""), std::string::npos) << all.output;
  // The entry script does not create this object, so finding it shows that the dump without a path
  // covers more than the script's own panel.
  EXPECT_NE(all.output.find("\"name\": \"Lua Manager\""), std::string::npos) << all.output;
}

}  // namespace
