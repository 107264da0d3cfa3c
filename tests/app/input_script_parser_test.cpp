// Input scripts as text: the steps each line makes, and the lines refused
// with their line number.

#include "app/input_script_parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using app::ParseInputScript;
using app::ScriptStep;

// One step, as a line of its own, described back as text for comparison.
std::string Describe(const ScriptStep& step) {
  // The generic lambda is instantiated once per step kind, and "if constexpr" keeps just the
  // matching return in each instantiation. A new kind needs a branch of its own here, since
  // without one the lambda would run off its end with no string to return.
  return std::visit(
      [](const auto& a) -> std::string {
        using T = std::decay_t<decltype(a)>;
        // Default stream formatting drops trailing zeros, so 10.0 gives "10" and 1.5 gives "1.5".
        // It keeps six significant digits: 216000 still prints in full, while 1000000 would turn
        // into "1e+06" and no longer match a case written out in digits.
        auto num = [](double v) {
          std::ostringstream out;
          out << v;
          return out.str();
        };
        auto point = [&](engine::Vector2 p) { return num(p.x) + "," + num(p.y); };
        if constexpr (std::is_same_v<T, app::WaitFrames>) return "frames " + num(a.frames);
        if constexpr (std::is_same_v<T, app::WaitSeconds>) return "seconds " + num(a.seconds);
        // The joined path alone would not show how it was split, so the number of names follows
        // it. In "shown [Canvas/Content] 10 2" the 10 is the time-out and the 2 is the count of
        // names.
        if constexpr (std::is_same_v<T, app::WaitShown>)
          return "shown [" + app::JoinPath(a.path) + "] " + num(a.timeout) + " " +
                 num(a.path.size());
        if constexpr (std::is_same_v<T, app::TapObject>)
          return "tap [" + app::JoinPath(a.path) + "] " + num(a.path.size());
        if constexpr (std::is_same_v<T, app::TapPoint>) return "tap " + point(a.point);
        if constexpr (std::is_same_v<T, app::Drag>)
          return "drag " + point(a.from) + " " + point(a.to) + " " + num(a.frames);
        if constexpr (std::is_same_v<T, app::ScrollAt>)
          return "scroll " + point(a.point) + " " + num(a.delta);
        // Keys and switches are compared by enumerator value, from "up" as 0 to "cancel" as 5 and
        // from "pause" as 0 to "quit" as 4. Reordering either enum breaks these cases even when
        // the parser still picks the right enumerator.
        if constexpr (std::is_same_v<T, app::PressKey>) return "key " + num(int(a.key));
        if constexpr (std::is_same_v<T, app::Switch>) return "switch " + num(int(a.what));
        if constexpr (std::is_same_v<T, app::TakeSnapshot>) return "snapshot " + a.file;
        // Both pairs of brackets are printed even when empty, so a lone argument shows which side
        // it was taken for: "[Canvas/Content] []" is a path, "[] [out/scene.json]" a file.
        if constexpr (std::is_same_v<T, app::DumpTree>)
          return "dump-tree [" + app::JoinPath(a.path) + "] [" + a.file + "]";
        if constexpr (std::is_same_v<T, app::WaitLua>) return "wait-lua " + num(a.timeout);
        // The brackets make stray blanks at either end of the code visible, as in "lua\tx = 1   ",
        // which must come out as "lua [x = 1]".
        if constexpr (std::is_same_v<T, app::RunLua>) return "lua [" + a.code + "]";
      },
      step.action);
}

TEST(InputScriptParserTest, EachStepAsWritten) {
  struct Case {
    const char* line;
    const char* step;
  };
  // Shorter forms pin the defaults: wait-shown waits 10 seconds and wait-lua 30 when no time-out
  // is written. A lone dump-tree word is a file if it ends in .json and a path otherwise.
  const Case cases[] = {
      {"wait 3", "frames 3"},
      {"wait 0", "frames 0"},
      {"wait-seconds 1.5", "seconds 1.5"},
      {"wait-seconds 0", "seconds 0"},
      {"wait-shown Canvas/Content", "shown [Canvas/Content] 10 2"},
      {"wait-shown Canvas 2.5", "shown [Canvas] 2.5 1"},
      {"wait-shown \"Canvas/Loading Text\" 1", "shown [Canvas/Loading Text] 1 2"},
      {"tap Canvas/Content/Confirm", "tap [Canvas/Content/Confirm] 3"},
      {"tap 5", "tap [5] 1"},  // one word is a path
      {"tap 120 -4.5", "tap 120,-4.5"},
      {"drag 0 0 100 50 4", "drag 0,0 100,50 4"},
      {"drag 0 0 1 1 216000", "drag 0,0 1,1 216000"},  // the longest
      {"scroll 10 20 -3", "scroll 10,20 -3"},
      {"key up", "key 0"},
      {"key cancel", "key 5"},
      {"pause", "switch 0"},
      {"resume", "switch 1"},
      {"offline", "switch 2"},
      {"online", "switch 3"},
      {"snapshot out/a.png", "snapshot out/a.png"},
      {"snapshot \"my shots/a.png\"", "snapshot my shots/a.png"},
      {"  \twait 1   # settle  ", "frames 1"},
      {"quit", "switch 4"},
      {"wait-lua", "wait-lua 30"},
      {"dump-tree", "dump-tree [] []"},
      {"dump-tree Canvas/Content", "dump-tree [Canvas/Content] []"},
      {"dump-tree out/scene.json", "dump-tree [] [out/scene.json]"},
      {"dump-tree \"Canvas/Retry Window\" w.json", "dump-tree [Canvas/Retry Window] [w.json]"},
      {"wait-lua 2", "wait-lua 2"},
      // The rest of the line is Lua's: quotes, "#" and spaces stay as written.
      {"lua print(\"a  b\", #t) -- done", "lua [print(\"a  b\", #t) -- done]"},
      {"  lua\tx = 1   ", "lua [x = 1]"},
      {"lua x = [[\"]]", "lua [x = [[\"]]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      const auto steps = ParseInputScript(c.line);
      // Fatal on purpose: steps[0] below needs an element to exist. It also leaves the whole test,
      // so the cases after it are not tried.
      ASSERT_EQ(steps.size(), 1u);
      EXPECT_EQ(steps[0].line, 1);
      EXPECT_EQ(Describe(steps[0]), c.step);
    } catch (const app::InputScriptError& e) {
      // A refused line is recorded and the loop goes on, so one run lists them all.
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(InputScriptParserTest, LinesCountFromOneAcrossCommentsAndBlankLines) {
  const auto steps =
      ParseInputScript("# a script\n\nwait 1\r\n   \n  # indented comment\ntap 1 2\nquit\n");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].line, 6);
  EXPECT_EQ(steps[1].text, "tap 1 2");
  EXPECT_EQ(steps[2].line, 7);
  // A script without steps is valid and gives an empty list, not an error.
  EXPECT_TRUE(ParseInputScript("").empty());
  EXPECT_TRUE(ParseInputScript("# nothing\n\n").empty());
}

TEST(InputScriptParserTest, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* script;
    // The line of the step at fault: in the quit case with five lines it is 5, where the extra
    // wait stands, not 2, where quit is. The blank line and the comment between them are allowed.
    int line;
    const char* message;  // part of it
  };
  // Zero is judged per step: wait and wait-seconds take it, but a time-out or a drag's frame count
  // must be above it. A wait too large for its integer type gets the same message as 1.5, whereas
  // the drag of 1000000000000 frames must still be read as a number to be refused by the limit.
  // With two words, dump-tree names the one in the wrong place: 'a.json' where the path belongs,
  // 'Content' where the file does.
  const Case cases[] = {
      {"wait 1\njump 3", 2, "unknown step 'jump'"},
      {"Wait 1", 1, "unknown step 'Wait'"},
      {"wait", 1, "wait expects 1 argument, got 0"},
      {"wait 1 2", 1, "wait expects 1 argument, got 2"},
      {"wait -1", 1, "wait expects a whole number of frames (0 or more), got '-1'"},
      {"wait 1.5", 1, "whole number of frames"},
      {"wait 99999999999999999999999", 1, "whole number of frames"},
      {"wait-seconds -1", 1, "wait-seconds expects 0 or more, got '-1'"},
      {"wait-seconds nan", 1, "wait-seconds expects a number, got 'nan'"},
      {"wait-seconds inf", 1, "expects a number"},
      {"wait-shown", 1, "wait-shown expects 1 or 2 arguments, got 0"},
      {"wait-shown Canvas 0", 1, "wait-shown expects a time-out above 0, got '0'"},
      {"wait-shown Canvas soon", 1, "wait-shown expects a number, got 'soon'"},
      {"wait-shown Canvas//Logo", 1, "a scene path needs a name between its slashes"},
      {"tap /Canvas", 1, "between its slashes"},
      {"tap Canvas/", 1, "between its slashes"},
      {"tap \"\"", 1, "between its slashes"},
      {"tap", 1, "tap expects 1 or 2 arguments, got 0"},
      {"tap 1 2 3", 1, "tap expects 1 or 2 arguments, got 3"},
      {"tap 1 x", 1, "tap expects PATH or X Y, got '1 x' (quote a path with spaces)"},
      {"tap Canvas/Retry Window", 1, "tap expects PATH or X Y, got 'Canvas/Retry Window'"},
      {"drag 0 0 10 10", 1, "drag expects 5 arguments, got 4"},
      {"drag 0 0 10 10 0", 1, "drag expects a whole number of frames (1 or more), got '0'"},
      {"drag 0 0 10 10 1000000000000", 1,
       "drag expects at most 216000 frames (an hour at 60 frames a second), got "
       "'1000000000000'"},
      {"drag 0 0 ten 10 3", 1, "drag expects a number, got 'ten'"},
      {"scroll 1 2", 1, "scroll expects 3 arguments, got 2"},
      {"key jump", 1, "key expects up, down, left, right, submit or cancel, got 'jump'"},
      {"key", 1, "key expects 1 argument, got 0"},
      {"pause now", 1, "pause expects 0 arguments, got 1"},
      {"snapshot shot.jpg", 1, "snapshot expects a file name ending in .png, got 'shot.jpg'"},
      {"snapshot .png", 1, "ending in .png"},
      {"snapshot a.png b.png", 1, "snapshot expects 1 argument, got 2"},
      {"dump-tree a.json Canvas", 1, "dump-tree expects [PATH] [FILE.json], got 'a.json'"},
      {"dump-tree Canvas Content", 1, "dump-tree expects [PATH] [FILE.json], got 'Content'"},
      {"dump-tree a b.json c", 1, "dump-tree expects 0 or 2 arguments, got 3"},
      {"tap \"Canvas/Loading Text", 1, "a quote is not closed"},
      {"tap \"Canvas\"x", 1, "a closing quote must end its word"},
      {"tap Can\"vas\"", 1, "a quote must start its word"},
      {"wait 1\nquit\n\n# done\nwait 1", 5, "no step can follow quit"},
      {"quit\nlua x = 1", 2, "no step can follow quit"},
      {"wait 1\nlua   ", 2, "lua expects Lua code after it"},
      {"lua-x 1", 1, "unknown step 'lua-x'"},
      {"luax = 1", 1, "unknown step 'luax'"},
      {"wait-lua 0", 1, "wait-lua expects a time-out above 0, got '0'"},
      {"wait-lua 1 2", 1, "wait-lua expects 0 or 1 argument, got 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      ParseInputScript(c.script);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining scripts
      // are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const app::InputScriptError& e) {
      EXPECT_EQ(e.Line(), c.line);
      // A substring search, so the full text may carry more around the expected part; it is
      // printed when the part is not found.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
