#pragma once
// The runner's input scripts (--input FILE): one step per line, run in order
// between frames. Blank lines are allowed; "#" outside quotes starts a comment
// to the end of the line. Words are separated by spaces or tabs; a word in
// double quotes may hold spaces ("Canvas/Loading Text").
//
//   wait N                      N frames (a whole number, 0 or more)
//   wait-seconds S              S seconds of the engine clock (0 or more)
//   wait-shown PATH [TIMEOUT_S] until the object is active in the hierarchy
//                               and the canvas groups above it give alpha 1;
//                               default time-out 10 s of the engine clock
//   tap PATH                    press and release at the centre of the
//                               object's UI rectangle
//   tap X Y                     press and release at a screen point
//   drag X1 Y1 X2 Y2 FRAMES     press, move in FRAMES frames (1 to
//                               kMaxDragFrames), release
//   scroll X Y DELTA            a vertical scroll of DELTA at a screen point
//   key up|down|left|right|submit|cancel
//   pause | resume              the application goes to the background or back
//   offline | online            network reachability
//   snapshot FILE.png           a picture of the screen
//   dump-tree [PATH] [FILE.json] the object at PATH (default: the whole scene)
//                               with its components and their settings, as a
//                               scene file (engine/scene_data/README.md), into
//                               FILE.json (default: standard output)
//   wait-lua [TIMEOUT_S]        until the entry script has run; default
//                               time-out 30 s of the engine clock
//   lua CODE                    runs CODE as the console runs a line
//                               (lua_console.h); CODE is the rest of the line
//                               as written: quotes and "#" in it are Lua's
//   quit                        ends the run; must be the last step
//
// PATH names a scene object from a root down, names separated by "/". Screen
// points are pixels from the screen's bottom-left corner, x to the right and
// y upwards, as the UI's screen space.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace app {

enum class ScriptKey { Up, Down, Left, Right, Submit, Cancel };
enum class ScriptSwitch { Pause, Resume, Offline, Online, Quit };

inline constexpr double kDefaultShownTimeout = 10;
inline constexpr double kDefaultLuaTimeout = 30;
// The longest drag: an hour at 60 frames a second.
inline constexpr uint64_t kMaxDragFrames = 216000;

struct WaitFrames {
  uint64_t frames = 0;
};
struct WaitSeconds {
  double seconds = 0;
};
struct WaitShown {
  std::vector<std::string> path;
  double timeout = kDefaultShownTimeout;
};
struct TapObject {
  std::vector<std::string> path;
};
struct TapPoint {
  engine::Vector2 point;
};
struct Drag {
  engine::Vector2 from, to;
  uint64_t frames = 1;
};
struct ScrollAt {
  engine::Vector2 point;
  float delta = 0;
};
struct PressKey {
  ScriptKey key = ScriptKey::Submit;
};
struct Switch {
  ScriptSwitch what = ScriptSwitch::Pause;
};
struct TakeSnapshot {
  std::string file;
};
struct DumpTree {
  std::vector<std::string> path;  // empty: the whole scene
  std::string file;               // empty: standard output
};
struct WaitLua {
  double timeout = kDefaultLuaTimeout;
};
struct RunLua {
  std::string code;
};

using StepAction =
    std::variant<WaitFrames, WaitSeconds, WaitShown, TapObject, TapPoint, Drag, ScrollAt, PressKey,
                 Switch, TakeSnapshot, DumpTree, WaitLua, RunLua>;

struct ScriptStep {
  int line = 0;      // from 1
  std::string text;  // the line as written, without its comment, for messages
  StepAction action;
};

// A line that is not a step; what() is the message without the line number.
class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(int line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The steps of a script's text; throws InputScriptError at the first bad line.
std::vector<ScriptStep> ParseInputScript(std::string_view text);

// A path as the steps write it, joined again with "/".
std::string JoinPath(const std::vector<std::string>& path);

}  // namespace app
