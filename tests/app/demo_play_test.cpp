// The demo's level played through the real runner by its input scripts, on
// the virtual clock with --strict: the win of demo/input.txt with its three
// pictures, the loss of demo/input-lose.txt, and the level list opening the
// level of the row tapped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/assets/texture.h"
#include "engine/io/whole_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::CommandOutcome;

class DemoPlayTest : public ::testing::Test {
 protected:
  // Runs the demo build with `script` from a working folder of its own, so
  // the pictures the script writes under build/ land there.
  Outcome Play(const fs::path& script, const std::string& more = "") {
    fs::create_directories(folder_.Path() / "work");
    return testsupport::RunCommand(
        "/bin/sh", "-c \"cd '" + (folder_.Path() / "work").string() +
                       "' && '" M3SHELL_PATH "' --build '" M3_DEMO_DIR "' --data '" +
                       (folder_.Path() / "data").string() + "' --fast --strict --input '" +
                       script.string() + "' " + more + "\"");
  }
  // The lines "demo: move for P points, score S, M moves left" in order.
  static std::vector<int> Scores(const std::string& output) {
    std::vector<int> scores;
    const std::regex line("demo: move for (\\d+) points, score (\\d+), (\\d+) moves left");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
      scores.push_back(std::stoi((*it)[2]));
    return scores;
  }
  static std::string Script(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file.string();
  }
  fs::path Picture(const std::string& name) { return folder_.Path() / "work/build" / name; }

  testsupport::TempDir folder_;
};

// Counts the pixels of a picture inside the rectangle [x0, x1) x [y0, y1)
// (y from the bottom) that `test` accepts.
template <class Test>
int Count(const engine::Texture& picture, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(picture.PixelAt(x, y));
  return n;
}

TEST_F(DemoPlayTest, TheInputScriptWinsLevelFourAndTakesThreePictures) {
  const Outcome run = Play(fs::path(M3_DEMO_DIR) / "input.txt");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("demo: level 4 opens: 20 moves, target 830"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("demo: hint "), std::string::npos) << "the idle wait shows a hint";
  EXPECT_NE(run.output.find("demo: the mascot cheers a combo of 3"), std::string::npos);
  const std::vector<int> scores = Scores(run.output);
  ASSERT_EQ(scores.size(), 14u) << run.output;
  for (size_t i = 1; i < scores.size(); ++i) EXPECT_GT(scores[i], scores[i - 1]);
  EXPECT_EQ(scores.back(), 860);
  EXPECT_NE(run.output.find("demo: level 4 won with 860 points (best 860)"), std::string::npos)
      << run.output;

  const auto board = engine::Texture::FromPng(engine::ReadExistingFile(Picture("demo-board.png")));
  const auto cascade =
      engine::Texture::FromPng(engine::ReadExistingFile(Picture("demo-cascade.png")));
  const auto win = engine::Texture::FromPng(engine::ReadExistingFile(Picture("demo-win.png")));
  ASSERT_EQ(board->Width(), 1080);
  // The board spans x 60..1020 and y 510..1470 of the 1080 x 1920 screen.
  auto bright = [](engine::Color32 p) { return p.r > 200 || p.g > 200 || p.b > 200; };
  EXPECT_GT(Count(*board, 60, 510, 1020, 1470, bright), 64 * 300) << "a gem on every cell";
  // Mid-fall, gems sit between cells: the two pictures differ on the board.
  int moved = 0;
  for (int y = 510; y < 1470; ++y)
    for (int x = 60; x < 1020; ++x) moved += !(board->PixelAt(x, y) == cascade->PixelAt(x, y));
  EXPECT_GT(moved, 20000);
  // The win panel's box (560 x 460 units at 1.5 pixels a unit, 40 units
  // above the centre) is opaque blue over the dimmed board.
  auto panel_blue = [](engine::Color32 p) { return p.r == 51 && p.g == 66 && p.b == 117; };
  EXPECT_GT(Count(*win, 150, 680, 930, 1300, panel_blue), 200000);
  EXPECT_EQ(Count(*board, 150, 680, 930, 1300, panel_blue), 0);
}

TEST_F(DemoPlayTest, TheLoseScriptRunsLevelSixOutOfMoves) {
  const Outcome run = Play(fs::path(M3_DEMO_DIR) / "input-lose.txt");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<int> scores = Scores(run.output);
  EXPECT_EQ(scores.size(), 20u) << run.output;
  EXPECT_NE(run.output.find("demo: level 6 lost with 830 points (best 830)"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("demo: level 6 won"), std::string::npos);
}

// A row tapped opens its level: the level screen plays the level of that
// number, dealt from its seed, and the list is gone.
TEST_F(DemoPlayTest, ARowOfTheLevelListOpensItsLevel) {
  struct Case {
    int row;           // from 1 at the top of the list
    const char* drag;  // a drag of the list first, or ""
    int level;
  };
  // 1080 x 1920 pixels: rows of 165 pixels from y 1545 down.
  const Case cases[] = {
      {1, "", 1}, {6, "", 6}, {8, "", 8}, {1, "drag 540 400 540 895 30\nwait 120\n", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + (*c.drag ? " after a drag" : ""));
    const int y = 1545 - 165 * c.row + 82;
    const std::string check =
        "lua local screen = CS.Engine.SceneObject.Find('Level'):GetLuaComponent("
        "require('game.level_screen')); local level = require('match3.level').New("
        "require('match3.levels').Get(" +
        std::to_string(c.level) +
        ")); assert(screen.level.definition.number == " + std::to_string(c.level) +
        ", 'level ' .. screen.level.definition.number); "
        "assert(screen.level.board:Equals(level.board),"
        " 'its deal'); assert(not "
        "CS.Engine.SceneObject.Find('Canvas'):FindChild('LevelList').activeSelf,"
        " 'the list is gone'); assert(CS.AudioEvents.RuntimeManager.OneShotCount == 1, 'the tap "
        "sound')\n";
    const Outcome run =
        Play(Script(folder_.Path() / "open.txt", "wait-shown Canvas/LevelList 60\nwait 5\n" +
                                                     std::string(c.drag) + "tap 540 " +
                                                     std::to_string(y) + "\nwait 2\n" + check));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("demo: level " + std::to_string(c.level) + " opens"),
              std::string::npos)
        << run.output;
  }
}

// Taps on the board: a second tap on the selected gem lets it go, a tap on
// a gem that is no neighbour selects that one instead, and a swap that
// makes no match is refused: no move is spent, the board stays, and the two
// gems come back to their cells.
TEST_F(DemoPlayTest, TapsSelectAndARefusedSwapCostsNothing) {
  const std::string screen =
      "local screen = CS.Engine.SceneObject.Find('Level'):GetLuaComponent("
      "require('game.level_screen')); ";
  // Level 4's cells (0, 0) and (1, 0) hold different gems and their swap
  // makes no match.
  const std::string script = Script(
      folder_.Path() / "taps.txt",
      "wait-shown Canvas/LevelList 60\nwait 5\ntap 540 968\nwait 2\n"
      "lua " +
          screen +
          "rows = table.concat(screen.level.board:ToRows());"
          " assert(screen.level.board:Get(0, 0) ~= screen.level.board:Get(1, 0));"
          " assert(not require('match3.swap').Check(screen.level.board, {x = 0, y = 0}, {x = 1, y "
          "= 0}))\n"
          "tap Canvas/Level/Board/Cells/Cell00\ntap Canvas/Level/Board/Cells/Cell00\n"
          "lua " +
          screen +
          "assert(screen.input.selected == nil, 'a second tap lets go')\n"
          "tap Canvas/Level/Board/Cells/Cell00\ntap Canvas/Level/Board/Cells/Cell22\n"
          "lua " +
          screen +
          "assert(screen.input.selected.x == 2 and screen.input.selected.y == 2,"
          " 'the other gem is selected')\n"
          "tap Canvas/Level/Board/Cells/Cell00\ntap Canvas/Level/Board/Cells/Cell10\nwait-seconds "
          "1\n"
          "lua " +
          screen +
          "assert(screen.level.movesLeft == 20, 'no move spent');"
          " assert(table.concat(screen.level.board:ToRows()) == rows, 'the same board');"
          " local layout = require('game.board_layout'); for _, x in ipairs({0, 1}) do"
          " local at = screen.board:GemAt(x, 0).rect.anchoredPosition;"
          " local home = layout.Position(8, 8, x, 0);"
          " assert(math.abs(at.x - home.x) < 0.01 and math.abs(at.y - home.y) < 0.01, 'back home') "
          "end;"
          " assert(CS.AudioEvents.RuntimeManager.OneShotCount == 2, 'the tap and the refusal')\n");
  const Outcome run = Play(script);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("demo: move for"), std::string::npos) << run.output;
}

// The best score is kept in the preferences of the data folder: the list
// shows it once the win panel's button brings the list back, a later run
// finds it there, and a lower score does not replace it.
TEST_F(DemoPlayTest, TheBestScoreOutlivesTheRun) {
  // A Lua check of the list's rows now on screen: label to best-score text.
  const std::string rows =
      "local content = CS.Engine.SceneObject.Find('Canvas'):FindChild('LevelList')"
      ":FindChild('Viewport'):FindChild('Content'); shown = {};"
      " for i = 0, content.childCount - 1 do local row = content:GetChild(i);"
      " shown[row:FindChild('Label'):GetComponent(CS.Engine.UI.Text).text] ="
      " row:FindChild('Best'):GetComponent(CS.Engine.UI.Text).text end\n";
  std::ifstream win(fs::path(M3_DEMO_DIR) / "input.txt");
  std::stringstream then_back;
  then_back << win.rdbuf()
            << "tap Canvas/Level/WinPanel/Box/Back\nwait 3\n"
               "lua assert(CS.Engine.SceneObject.Find('Canvas'):FindChild('LevelList').activeSelf,"
               " 'the list is back')\n"
               "lua "
            << rows << "lua assert(shown['Level 4'] == 'Best 860', shown['Level 4'])\n";
  const Outcome first = Play(Script(folder_.Path() / "win.txt", then_back.str()));
  ASSERT_EQ(first.exit_code, 0) << first.output;

  const std::string script =
      Script(folder_.Path() / "best.txt",
             "wait-shown Canvas/LevelList 60\nwait 5\n"
             "lua local Best = require('game.best_score'); assert(Best.Of(4) == 860, Best.Of(4));"
             " assert(not Best.Offer(4, 500) and Best.Of(4) == 860, 'a lower score')\n"
             "lua " +
                 rows +
                 "lua assert(shown['Level 4'] == 'Best 860', shown['Level 4']);"
                 " assert(shown['Level 3'] == '', shown['Level 3'])\n");
  const Outcome run = Play(script);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

// The board view's module reloaded with --watch in the middle of a level:
// the level, its board and the gems on the screen stay, the new code plays
// the next move, and the score goes on from where it was.
TEST_F(DemoPlayTest, AReloadOfTheBoardViewKeepsTheBoard) {
  const fs::path source = folder_.Path() / "source";
  fs::copy(fs::path(M3_DEMO_DIR) / "source", source, fs::copy_options::recursive);
  const std::string module = (source / "game/board_view.lua").string();
  const std::string screen =
      "local screen = CS.Engine.SceneObject.Find('Level'):GetLuaComponent("
      "require('game.level_screen')); ";
  const std::string script = Script(
      folder_.Path() / "reload.txt",
      "wait-shown Canvas/LevelList 60\nwait 5\ntap 540 968\nwait 2\n"
      "tap Canvas/Level/Board/Cells/Cell43\ntap Canvas/Level/Board/Cells/Cell53\nwait-seconds 2.5\n"
      "lua " +
          screen +
          "kept = {level = screen.level, rows = table.concat(screen.level.board:ToRows()),"
          " gem = screen.board:GemAt(0, 0).object}\n"
          // The edit: the fade of matched gems takes 0.25 s.
          "lua local f = assert(io.open('" +
          module +
          "')); local text = f:read('a'); f:close();"
          " text = text:gsub('FADE_SECONDS = 0.2\\n', 'FADE_SECONDS = 0.25\\n');"
          " f = assert(io.open('" +
          module +
          ".new', 'w')); f:write(text); f:close();"
          " assert(os.rename('" +
          module + ".new', '" + module +
          "'))\n"
          "wait 2\n"
          "lua " +
          screen +
          "assert(require('game.board_view').FADE_SECONDS == 0.25, 'the new code');"
          " assert(screen.level == kept.level, 'the same level');"
          " assert(table.concat(screen.level.board:ToRows()) == kept.rows, 'the same board');"
          " assert(screen.board:GemAt(0, 0).object == kept.gem, 'the same gems on the screen')\n"
          "drag 840 810 960 810 6\nwait-seconds 3\n");
  const Outcome run = Play(script, "--source '" + source.string() + "' --watch");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(Scores(run.output), (std::vector<int>{120, 350})) << run.output;
  EXPECT_NE(run.output.find("reload: module game.board_view"), std::string::npos) << run.output;
}

}  // namespace
