#pragma once
// The runner's --console: Lua typed on standard input, run between frames in
// the game's environment. Each line is read as the stand-alone interpreter
// reads one (scripting/lua_evaluation.h): an expression whose values are
// printed as describe() writes them, else a statement; a statement that is
// not complete yet ("function f()") takes the following lines until it is.
// A syntax or Lua error is one error line ("console:1: ..."), and the console
// goes on with the next line.
//
// Lines wait until the entry script has run (or failed), so they see the
// game's globals; then every line read so far runs at the end of the frame,
// in its late frame moment. Results are Lua lines of the log (shown with
// --quiet). At the end of the input the console asks the engine to quit when
// told to (a run without other limits or input script).

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "app/line_reader.h"
#include "engine/component.h"

namespace app {

class LuaConsole : public engine::Behaviour {
 public:
  LuaConsole(int fd, bool quit_at_end) : fd_(fd), quit_at_end_(quit_at_end) {}
  std::string KindName() const override { return "LuaConsole"; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void Take(std::optional<std::string> line);
  void Run(const std::string& line);

  int fd_;
  bool quit_at_end_;
  std::unique_ptr<LineReader> reader_;
  std::deque<std::string> lines_;  // read, not run yet
  std::string statement_;          // the lines of a statement not complete yet
  bool input_ended_ = false;
  bool quit_asked_ = false;
};

}  // namespace app
