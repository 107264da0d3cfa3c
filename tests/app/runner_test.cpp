// The m3shell runner end to end: the real executable on real build folders.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/io/whole_file.h"
#include "tests/host/test_key.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::CommandOutcome;

// The arguments travel as one string, so callers quote paths themselves.
Outcome RunShell(const std::string& arguments) {
  return testsupport::RunCommand(M3SHELL_PATH, arguments);
}

// Counts newlines, so text after the last one is not counted. "a\nb" gives 1.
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
  // The key, offline, and `more` members ("\"a\": 1, ...") if given.
  std::string KeyConfig(const std::string& more = "") {
    std::string key = host_test::GenerateKey();
    std::string escaped;
    for (char c : key) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    return "{\"cryptKey\": \"" + escaped + "\", \"offlineMode\": true" +
           (more.empty() ? "" : ", " + more) + "}";
  }

  // An input script in the temporary folder; its path.
  std::string Script(const std::string& text) {
    // The name is fixed, so a second call in the same test replaces the first script; finish the
    // run that reads it before writing the next. Tests also use the returned path to match
    // messages of the form path:line.
    const fs::path file = folder_.Path() / "input.txt";
    std::ofstream(file) << text;
    return file.string();
  }

  // GoogleTest builds a new fixture for each test, so builds, data and pictures are not shared
  // between tests, though runs within one test share the data folder.
  testsupport::TempDir folder_;
};

// An entry script that counts its frames and prints when the run ends.
constexpr const char* kCountingEntry =
    "local n = 0\nfunction LuaUpdate() n = n + 1 end\n"
    "function LuaDestroy() print('destroyed after ' .. n) end";

// The limit of 1000 frames lies well above the 400 after which the demo quits, so the run ends by
// the demo's own doing.
TEST_F(RunnerTest, DemoBuildRunsThroughTheLuaManagerAndQuits) {
  const Outcome run = RunShell(Args(M3_DEMO_DIR, "--fast --frames 1000"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::string& out = run.output;
  const size_t hello = out.find("demo: hello from a ciphered module, m3shell");
  // The newline in the pattern matters: without it "demo: frame 1" would also match "demo: frame
  // 10" or "demo: frame 100".
  const size_t frame1 = out.find("demo: frame 1\n");
  const size_t frame400 = out.find("demo: frame 400\n");
  const size_t quitting = out.find("demo: quitting after 400 frames");
  const size_t destroy = out.find("demo: LuaDestroy after 400 frames");
  // Two ASSERTs are enough for five positions. npos is the largest size_t, so if one of the middle
  // lines is missing, the comparison with it on the left fails.
  ASSERT_NE(hello, std::string::npos) << out;
  ASSERT_NE(destroy, std::string::npos) << out;
  EXPECT_LT(hello, frame1);
  EXPECT_LT(frame1, frame400);
  EXPECT_LT(frame400, quitting);
  EXPECT_LT(quitting, destroy);
  // Leaving out the first letter matches both "Error" and "error".
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}

TEST_F(RunnerTest, DemoBuildMakesASceneWithALuaComponent) {
  const Outcome run = RunShell(Args(M3_DEMO_DIR, "--fast --frames 1000"));
  const std::string& out = run.output;
  const size_t ray = out.find("demo: a ray from the origin hits Ticker at distance 4.5");
  const size_t start = out.find("demo: Ticker Start");
  const size_t update = out.find("demo: Ticker Update 2");
  // The component counts 399 updates where the demo counts 400 frames; the two numbers are one
  // apart and must be changed together with the demo's script.
  const size_t destroyed = out.find("demo: Ticker OnDestroy after 399 updates");
  const size_t lua_destroy = out.find("demo: LuaDestroy after 400 frames");
  ASSERT_NE(ray, std::string::npos) << out;
  ASSERT_NE(destroyed, std::string::npos) << out;
  // The ray is reported before the component's Start, so the scene can already be queried by then.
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
      {"bad Lua libraries", KeyConfig(R"("luaLibraries": "none")"),
       R"("luaLibraries" must be "all" or "game")"},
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
  // Starts from an empty folder and adds one file at a time, so each run stops at the next missing
  // piece.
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
  // Creates a folder that bears the file's name. Opening a folder can succeed on some platforms
  // and fail only on reading, so the runner has to tell the cases apart.
  fs::create_directories(build / "config.json");
  Outcome run = RunShell(Args(build));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("config.json: cannot read"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("it is a folder"), std::string::npos) << run.output;

  // The folder must go before a file of the same name can be written. remove deletes a folder only
  // while it is empty, as this one is.
  fs::remove(build / "config.json");
  std::ofstream(build / "config.json") << KeyConfig();
  fs::create_directories(build / "entry.lua");
  run = RunShell(Args(build, "--fast --frames 1"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("entry.lua: it is a folder"), std::string::npos) << run.output;
}

// The game profile end to end: the entry script finds no way to start a
// process or load native code, runs its frames under the run's limit (the
// interrupt's hook) and ends cleanly; an error still reports its traceback.
TEST_F(RunnerTest, GameLuaLibrariesRunWithoutProcessesOrNativeCode) {
  const fs::path build = folder_.Path() / "game";
  MakeBuild(build, KeyConfig(R"("luaLibraries": "game")"),
            "assert(os.execute == nil and io.popen == nil and package.loadlib == nil)\n"
            "assert(debug.getinfo == nil and debug.sethook == nil and debug.traceback ~= nil)\n"
            "print('game libraries only')\n" +
                std::string(kCountingEntry));
  const Outcome run = RunShell(Args(build, "--fast --frames 100"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("game libraries only"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("destroyed after "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("destroyed after 0"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;

  const fs::path broken = folder_.Path() / "broken";
  MakeBuild(broken, KeyConfig(R"("luaLibraries": "game")"),
            "local function inner() error('game entry broke') end\ninner()");
  const Outcome failed = RunShell(Args(broken, "--fast --frames 100"));
  EXPECT_EQ(failed.exit_code, 1) << failed.output;
  EXPECT_NE(failed.output.find("game entry broke"), std::string::npos) << failed.output;
  EXPECT_NE(failed.output.find("stack traceback"), std::string::npos) << failed.output;
}

// The boot stops at the failed start: the error once, with its traceback,
// no repetition in later frames, and a failed run.
TEST_F(RunnerTest, EntryScriptErrorEndsTheBootOnceAndFailsTheRun) {
  const fs::path build = folder_.Path() / "build";
  // LuaUpdate is defined before the error is raised, so a boot that carried on regardless would
  // find it and print "never" in the frames that follow.
  MakeBuild(build, KeyConfig(), "function LuaUpdate() print('never') end\nerror('entry broke')");
  const Outcome run = RunShell(Args(build, "--fast --frames 200"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  const size_t first = run.output.find("entry broke");
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("stack traceback"), std::string::npos) << run.output;
  // The search resumes one character past the first hit, so it finds a second mention anywhere
  // later, the traceback included.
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
  // The wait before the interrupt is real time, even with --fast: 100 frames at 60 a second span
  // 1.67 s, and with the 2 s of grace the call is cut at about 3.67 s; --seconds 1 gives 3 s. In
  // the pcall row the script catches errors and loops again, so an interrupt raised just once
  // would be swallowed; the error must still get out to OnFrame.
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
    // Each row gets a folder of its own, named after the case, spaces included.
    const fs::path build = folder_.Path() / c.what;
    MakeBuild(build, KeyConfig(), c.entry);
    const Outcome run = RunShell(Args(build, c.limit));
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // Three separate traces are expected: where the error surfaced, why Lua was stopped, and the
    // runner's own closing line that explains the failed status.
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
  // How many updates happen depends on when the boot screen is done, so just zero is ruled out. A
  // count such as 70 does not match, since its first digit is 7.
  EXPECT_EQ(run.output.find("destroyed after 0"), std::string::npos) << run.output;
}

TEST_F(RunnerTest, LimitsThatCannotEndARunAreRefused) {
  for (const char* limit : {"--seconds nan", "--seconds inf", "--fps inf", "--fps 1e-300"}) {
    SCOPED_TRACE(limit);
    const Outcome run = RunShell(Args(M3_DEMO_DIR, limit));
    // Status 2 marks refused arguments, as opposed to 1 for a run that started and failed.
    EXPECT_EQ(run.exit_code, 2) << run.output;
    // rfind with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(run.output.rfind("m3shell: --", 0), 0u) << run.output;
  }
}

TEST_F(RunnerTest, HelpPrintsTheUsageAndSucceeds) {
  for (const char* args : {"--help", "--build nowhere --frames x --help", "-h"}) {
    SCOPED_TRACE(args);
    const Outcome run = RunShell(args);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.rfind("usage: m3shell --build DIR", 0), 0u) << run.output;
    for (const char* part : {"--screen WxH", "--input FILE", "--snapshot FILE.png", "--strict",
                             "--window", "wait-shown PATH [TIMEOUT_S]", "drag X1 Y1 X2 Y2 FRAMES"})
      EXPECT_NE(run.output.find(part), std::string::npos) << part;
  }
}

TEST_F(RunnerTest, BadArgumentsAreRefusedWithOneLine) {
  struct Case {
    const char* args;
    const char* message;
  };
  // The separator is a lower-case x, so "1080X1920" is refused although both sides are in range.
  // The bare --input works as a case because Args puts it at the very end, with nothing after it
  // to be taken as its value.
  const Case cases[] = {
      {"--screen 1080",
       "--screen expects WIDTHxHEIGHT with sides from 1 to 16384 pixels, got '1080'"},
      {"--screen 0x1920", "got '0x1920'"},
      {"--screen 1080x20000", "got '1080x20000'"},
      {"--screen 1080X1920", "got '1080X1920'"},
      {"--snapshot shot.bmp", "--snapshot expects a file name ending in .png, got 'shot.bmp'"},
      {"--input", "--input needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = RunShell(Args(M3_DEMO_DIR, c.args));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(CountLines(run.output), 1u) << run.output;
    EXPECT_EQ(run.output.rfind("m3shell: --", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// The demo's button has a Lua listener; a tap on its path reaches it through
// the event system, and the pictures show the screen at the screen size.
TEST_F(RunnerTest, InputScriptTapsAButtonWhoseListenerIsLua) {
  // The script takes the first picture right after the tap; --snapshot takes the second at the end
  // of the run. Both must show the same screen.
  const fs::path during = folder_.Path() / "during.png";
  const fs::path end = folder_.Path() / "end.png";
  // Waiting for the button first is needed because Lua builds the scene after the boot, so the
  // path may not exist in the first frames.
  const std::string script = Script(
      "# tap the demo's button\n"
      "wait-shown Canvas/Button 2\n"
      "tap Canvas/Button\n"
      "snapshot \"" +
      during.string() + "\"\n");
  const Outcome run = RunShell(Args(M3_DEMO_DIR, "--fast --screen 540x960 --input '" + script +
                                                     "' --snapshot '" + end.string() + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The "(1)" is the demo's count, so the tap must have reached the listener as the first one.
  const size_t tapped = run.output.find("demo: the button was tapped (1)");
  ASSERT_NE(tapped, std::string::npos) << run.output;
  EXPECT_LT(tapped, run.output.find("demo: LuaDestroy"));
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
  // The pattern also matches "demo: frame 400", the frame at which the demo would quit by itself.
  EXPECT_EQ(run.output.find("demo: frame 4"), std::string::npos)
      << "without limits the run ends with its script\n"
      << run.output;

  for (const fs::path& file : {during, end}) {
    SCOPED_TRACE(file.string());
    // The picture's size is asserted before pixels are read, so the coordinates below stay inside
    // it.
    const auto picture = engine::Texture::FromPng(engine::ReadExistingFile(file));
    ASSERT_EQ(picture->Width(), 540);
    ASSERT_EQ(picture->Height(), 960);
    // The demo's background covers the screen; its button (360 x 110 units
    // at 0.75 pixels a unit, 195 pixels below the centre) is orange with a
    // dark label in the middle.
    EXPECT_EQ(picture->PixelAt(2, 2), (engine::Color32{31, 41, 71, 255}));
    // The button's centre is at x = 540 / 2 = 270 and y = 960 / 2 - 195 = 285, so y counts upwards
    // from the bottom row. At 0.75 pixels a unit it is 270 wide and 82.5 high, hence 135 and 41
    // either way.
    int orange = 0, dark = 0;
    for (int y = 285 - 41; y < 285 + 41; ++y)
      for (int x = 270 - 135; x < 270 + 135; ++x) {
        const engine::Color32 p = picture->PixelAt(x, y);
        // Each chain of comparisons adds 0 or 1. Pixels that fit neither range are left out, so
        // the two counts need not reach the 270 x 82 = 22140 pixels visited.
        orange += p.r > 240 && p.g > 140 && p.g < 175 && p.b < 70;
        dark += p.r < 90 && p.g < 90;
      }
    EXPECT_GT(orange, 15000);
    EXPECT_GT(dark, 300) << "the label's glyphs";
    // Both points lie 5 pixels inside the button's left and right edges, clear of a centred label.
    EXPECT_EQ(picture->PixelAt(270 - 130, 285), picture->PixelAt(270 + 130, 285))
        << "the label is centred, the ends are plain";
  }
}

// The demo's level list is a recycling scroll view filled from Lua: at rest
// it has objects only for the rows in view, labelled by its update function,
// and a drag brings rows further down into view and into the picture.
TEST_F(RunnerTest, InputScriptScrollsTheDemosLevelList) {
  const fs::path before = folder_.Path() / "before.png";
  const fs::path after = folder_.Path() / "after.png";
  // 540 x 960 pixels: the list covers the bottom 180 and 45 to 495 across.
  const std::string script =
      Script("wait-shown Canvas/LevelList 2\nwait 2\nsnapshot \"" + before.string() +
             "\"\ndrag 270 40 270 340 6\nwait 240\nsnapshot \"" + after.string() + "\"\n");
  const Outcome run =
      RunShell(Args(M3_DEMO_DIR, "--fast --screen 540x960 --input '" + script + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;

  std::vector<std::pair<int, int>> shown;
  // Lines "demo: list shows levels A to B".
  const std::string prefix = "demo: list shows levels ";
  for (size_t at = run.output.find(prefix); at != std::string::npos;
       at = run.output.find(prefix, at + 1)) {
    int first = 0, last = 0;
    if (std::sscanf(run.output.c_str() + at + prefix.size(), "%d to %d", &first, &last) == 2)
      shown.emplace_back(first, last);
  }
  ASSERT_GE(shown.size(), 2u) << run.output;
  EXPECT_EQ(shown.front(), (std::pair{1, 3})) << "240 units of 80-unit rows";
  EXPECT_GT(shown.back().first, 10) << "the drag and its coasting scroll past the first rows";
  for (const auto& [first, last] : shown) {
    SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
    EXPECT_LE(first, last);
    EXPECT_LE(last - first, 4) << "only the rows in view have objects";
    EXPECT_LE(last, 300);
  }

  const auto shot_before = engine::Texture::FromPng(engine::ReadExistingFile(before));
  const auto shot_after = engine::Texture::FromPng(engine::ReadExistingFile(after));
  ASSERT_EQ(shot_after->Width(), 540);
  int changed_in_list = 0, changed_outside = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const bool changed = !(shot_before->PixelAt(x, y) == shot_after->PixelAt(x, y));
      if (y < 180 && x >= 45 && x < 495)
        changed_in_list += changed;
      else
        changed_outside += changed;
    }
  EXPECT_GT(changed_in_list, 2000) << "other labels, rows at other heights";
  EXPECT_EQ(changed_outside, 0)
      << "the rest of the screen is as it was: the viewport's mask cuts the rows at its edge";
}

// A recycling list whose viewport has a rectangle mask: its second row hangs
// out of the viewport's bottom edge, and a tap on that part of the row (drawn
// there without the mask) reaches nothing, while taps inside reach the rows.
TEST_F(RunnerTest, InputScriptTapOutsideAMaskedViewportMissesTheRows) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), R"(
    local E = CS.Engine
    local screen = E.SceneObject("Screen")
    screen:AddComponent(E.UI.Canvas).sortingOrder = 10  -- over the boot screen, a unit a pixel
    screen:AddComponent(E.UI.GraphicRaycaster)
    -- The list spans x 100..300, y 150..250 of the 400 x 400 screen.
    local list = E.SceneObject("List", screen)
    list:AddComponent(E.UI.UIRectangle).sizeDelta = E.Vector2(200, 100)
    local viewport = E.SceneObject("Viewport", list):AddComponent(E.UI.UIRectangle)
    viewport.anchorMin, viewport.anchorMax, viewport.sizeDelta = E.Vector2(0, 0), E.Vector2(1, 1), E.Vector2(0, 0)
    viewport.sceneObject:AddComponent(E.UI.RectangleMask)
    local content = E.SceneObject("Content", viewport.sceneObject):AddComponent(E.UI.UIRectangle)
    content.anchorMin, content.anchorMax, content.pivot = E.Vector2(0, 1), E.Vector2(0, 1), E.Vector2(0, 1)
    content.sizeDelta = E.Vector2(0, 0)
    local templates = E.SceneObject("Templates", screen)
    templates.active = false
    local row = E.SceneObject("Row", templates)
    row:AddComponent(E.UI.Image)
    -- Rows 60 high: row 0 at y 190..250, row 1 at y 130..190, 20 of it below the viewport.
    local view = list:AddComponent(CS.ScrollView)
    view.viewport, view.content = viewport, content
    view.itemTemplate = row:GetComponent(E.UI.UIRectangle)
    view:SetItemCountFunc(function() return 10 end)
    view:SetItemSizeFunc(function() return E.Vector2(200, 60) end)
    view:SetUpdateFunc(function(i, item)
      local object = item.sceneObject
      object.name = "Row " .. i
      if object:GetComponent(E.UI.Button) == nil then
        object:AddComponent(E.UI.Button).onClick:AddListener(function() print("tapped " .. object.name) end)
      end
    end)
    view:UpdateData()
  )");
  const std::string script = Script(
      "wait-shown \"Screen/List/Viewport/Content/Row 1\" 2\n"
      "tap 200 140\n"  // row 1, below the viewport
      "tap 200 160\n"  // row 1, inside
      "tap 200 220\n"  // row 0
      "tap 200 260\n"  // above the viewport, where no row is
      "wait 1\n");
  // Not --strict: the exit status is not what this test is about.
  const Outcome run = RunShell(Args(build, "--fast --screen 400x400 --input '" + script + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::vector<std::string> taps;
  for (size_t at = run.output.find("tapped "); at != std::string::npos;
       at = run.output.find("tapped ", at + 1))
    taps.push_back(run.output.substr(at, run.output.find('\n', at) - at));
  EXPECT_EQ(taps, (std::vector<std::string>{"tapped Row 1", "tapped Row 0"})) << run.output;
}

TEST_F(RunnerTest, WaitShownThatTimesOutFailsTheRun) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), kCountingEntry);
  // Lua starts once the boot screen has faded in, within 60 frames.
  const std::string script = Script("wait 60\nwait-shown Canvas/Nothing 0.2\nquit\n");
  const Outcome run = RunShell(Args(build, "--fast --input '" + script + "'"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find(script + ":2: wait-shown Canvas/Nothing: no such object within 0.2 s"),
            std::string::npos)
      << run.output;
  // A time-out fails the run but does not cut it off: LuaDestroy still gets to print its count.
  EXPECT_NE(run.output.find("destroyed after "), std::string::npos)
      << "the run ends at the time-out, normally\n"
      << run.output;
}

TEST_F(RunnerTest, MalformedScriptLineStopsTheRunBeforeTheFirstFrame) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), "print('must not run')");
  const std::string script = Script("# comment\nwait 1\n\ntap\nquit\n");
  const Outcome run = RunShell(Args(build, "--fast --input '" + script + "'"));
  EXPECT_EQ(run.exit_code, 2);
  // Comparing the whole output shows that neither the build nor the script's good lines ran first:
  // the script is checked in full before anything starts.
  EXPECT_EQ(run.output, script + ":4: tap expects 1 or 2 arguments, got 0\n");

  // An unreadable script is refused in the same way, with status 2, but under the name of the
  // option since there is no script line to point to.
  const Outcome missing =
      RunShell(Args(build, "--input '" + (folder_.Path() / "none").string() + "'"));
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(CountLines(missing.output), 1u) << missing.output;
  EXPECT_EQ(missing.output.rfind("m3shell: --input: ", 0), 0u) << missing.output;
}

// With a frame limit the run goes on after the script; a run that ends before
// the script does fails.
TEST_F(RunnerTest, LimitsAndTheScriptEndRunsTogether) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), kCountingEntry);
  // Lua starts after the boot screen, so the counts are compared, not fixed.
  const auto updates = [](const std::string& output) {
    const size_t at = output.find("destroyed after ");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + 16));
  };
  // The script is done after a frame or two, so reaching the count below shows that the limit, not
  // the script, ended the run.
  Outcome run = RunShell(Args(build, "--fast --frames 100 --input '" + Script("wait 1") + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const int limited = updates(run.output);
  EXPECT_GT(limited, 0) << run.output;

  // No frame limit this time. The script starts after frame 1, so 1 + 99 frames make the same 100
  // as the limit above, and the update counts must agree.
  run = RunShell(Args(build, "--fast --input '" + Script("wait 99") + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(updates(run.output), limited) << "the script starts after frame 1\n" << run.output;

  // With three frames the first wait is finished but the second, which needs 100 more, is not; the
  // message names its line and text.
  const std::string script = Script("wait 1\nwait 100\n");
  run = RunShell(Args(build, "--fast --frames 3 --input '" + script + "'"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find(script + ":2: the run ended before 'wait 100' was done"),
            std::string::npos)
      << run.output;
}

TEST_F(RunnerTest, StrictTurnsAnyErrorLineIntoAFailedRun) {
  const fs::path build = folder_.Path() / "build";
  // The error is raised in the first update alone, so the log holds exactly one error line, which
  // the "1 error line" below depends on.
  MakeBuild(
      build, KeyConfig(),
      "local n = 0\nfunction LuaUpdate() n = n + 1 if n == 1 then error('update broke') end end");
  Outcome run = RunShell(Args(build, "--fast --frames 100 --strict"));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("update broke"), std::string::npos);
  EXPECT_NE(run.output.find("m3shell: --strict: 1 error line in the log"), std::string::npos)
      << run.output;
  // Repeats the run to show that an error in LuaUpdate is logged and by itself leaves the status
  // at 0.
  run = RunShell(Args(build, "--fast --frames 100"));
  EXPECT_EQ(run.exit_code, 0) << "the same run without --strict";

  // The demo must log no error line at all, or this run would fail too.
  run = RunShell(Args(M3_DEMO_DIR, "--fast --frames 100 --strict"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

// Objects made by Lua come after "Lua Manager", so they are destroyed after the
// environment is disposed: a scroll view and a web panel still holding their
// functions then must have let go of them in the Lua manager's shutdown.
TEST_F(RunnerTest, KindsHoldingLuaFunctionsAtTheEndLetTheEnvironmentGo) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), R"(
    local view = CS.Engine.SceneObject("List"):AddComponent(CS.ScrollView)
    view:SetItemCountFunc(function() return 0 end)
    view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(1, 1) end)
    view:SetUpdateFunc(function(i, item) end)
    local page = CS.Engine.SceneObject("Page")
    page:AddComponent(CS.WebView.WebPanel).onPageStarted = function() end
    page.active = false
    print("holding")
  )");
  const Outcome run = RunShell(Args(build, "--fast --frames 100 --strict"));
  ASSERT_NE(run.output.find("holding"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("still held"), std::string::npos) << run.output;
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

// The end-of-run picture shows the last frame, not what shutting down does.
TEST_F(RunnerTest, SnapshotAtTheEndShowsTheLastFrame) {
  const fs::path build = folder_.Path() / "build";
  MakeBuild(build, KeyConfig(), R"(
    local E = CS.Engine
    local image = E.SceneObject('Panel', E.SceneObject.Find('Canvas')):AddComponent(E.UI.Image)
    local rect = image.sceneObject:GetComponent(E.UI.UIRectangle)
    rect.anchorMin, rect.anchorMax, rect.sizeDelta = E.Vector2(0, 0), E.Vector2(1, 1), E.Vector2(0, 0)
    image.color = E.Color(0, 1, 0)
    function LuaDestroy() image.color = E.Color(1, 0, 0) end
  )");
  const fs::path end = folder_.Path() / "end.png";
  const Outcome run =
      RunShell(Args(build, "--fast --frames 100 --screen 64x32 --snapshot '" + end.string() + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const auto picture = engine::Texture::FromPng(engine::ReadExistingFile(end));
  EXPECT_EQ(picture->Width(), 64);
  EXPECT_EQ(picture->PixelAt(10, 10), (engine::Color32{0, 255, 0, 255}));

  // A picture that cannot be written fails the run.
  const fs::path taken = folder_.Path() / "taken.png";
  fs::create_directories(taken);
  const Outcome failed =
      RunShell(Args(build, "--fast --frames 100 --snapshot '" + taken.string() + "'"));
  EXPECT_EQ(failed.exit_code, 1) << failed.output;
  EXPECT_NE(failed.output.find("m3shell: snapshot: "), std::string::npos) << failed.output;

  // The folders above a picture are made when they do not exist; a file in
  // the way of one fails the run with the reason.
  const fs::path nested = folder_.Path() / "shots" / "today" / "end.png";
  const Outcome made =
      RunShell(Args(build, "--fast --frames 100 --snapshot '" + nested.string() + "'"));
  EXPECT_EQ(made.exit_code, 0) << made.output;
  EXPECT_EQ(engine::Texture::FromPng(engine::ReadExistingFile(nested))->Width(), 1080);
  std::ofstream(folder_.Path() / "plain") << "a file, not a folder";
  const Outcome blocked =
      RunShell(Args(build, "--fast --frames 100 --snapshot '" +
                               (folder_.Path() / "plain" / "end.png").string() + "'"));
  EXPECT_EQ(blocked.exit_code, 1) << blocked.output;
  EXPECT_NE(blocked.output.find("m3shell: snapshot: "), std::string::npos) << blocked.output;
  EXPECT_NE(blocked.output.find("plain"), std::string::npos) << blocked.output;
}

// A toggle and a dropdown made by Lua: taps through the input script flip
// the toggle and choose an item of the dropdown's open list, and their Lua
// listeners hear a boolean and an integer.
TEST_F(RunnerTest, InputScriptTapsAToggleAndADropdownItem) {
  const fs::path build = folder_.Path() / "build";
  // The object names given to Place form the paths the script taps, Screen/Sound and Screen/Level,
  // so rename them together. The two controls are 300 units apart and 60 high, so a tap on one
  // cannot land on the other.
  MakeBuild(build, KeyConfig(), R"(
    local E = CS.Engine
    local screen = E.SceneObject("Screen")
    screen:AddComponent(E.UI.Canvas).sortingOrder = 10
    screen:AddComponent(E.UI.GraphicRaycaster)
    local function Place(name, y)
      local o = E.SceneObject(name, screen)
      o:AddComponent(E.UI.Image)
      local r = o:GetComponent(E.UI.UIRectangle)
      r.anchoredPosition, r.sizeDelta = E.Vector2(0, y), E.Vector2(300, 60)
      return o
    end
    local toggle = Place("Sound", 300):AddComponent(E.UI.Toggle)
    toggle.onValueChanged:AddListener(function(on) print("toggle: " .. tostring(on)) end)
    local level = Place("Level", 0):AddComponent(E.UI.Dropdown)
    level:AddOptions({"easy", "normal", "hard"})
    level.onValueChanged:AddListener(function(i) print("dropdown: " .. math.type(i) .. " " .. i) end)
  )");
  // The list's items exist once the dropdown has been tapped, so the script must wait for Item 2
  // before it taps there. Quotes hold the path together, as it contains spaces.
  const std::string script = Script(
      "wait-shown Screen/Level 2\n"
      "tap Screen/Sound\n"
      "tap Screen/Level\n"
      "wait-shown \"Screen/Dropdown List/Item 2\" 1\n"
      "tap \"Screen/Dropdown List/Item 2\"\n"
      "wait 2\n");
  // Has no limit, so it ends with the script, and --strict fails it if one of the listeners raises
  // an error.
  const Outcome run = RunShell(Args(build, "--fast --strict --input '" + script + "'"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // A toggle made without further settings starts on, so its first tap reports false.
  EXPECT_NE(run.output.find("toggle: false"), std::string::npos) << run.output;
  // math.type tells Lua's number kinds apart: an index that arrived as a float would print "float
  // 2.0".
  EXPECT_NE(run.output.find("dropdown: integer 2"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
}

}  // namespace
