#pragma once
// Runs an input script's steps (input_script_parser.h) on the running engine,
// at the end of each frame: in its late frame moment, so changes to the input
// are read by the next frame. Steps that take no time run one after another
// in the same frame. Pointer and key steps drive the input source of the
// current event system's input module:
//   tap      press at the point; a frame; release; a frame (the click has
//            been sent when the next step runs)
//   drag     press at the start; FRAMES frames each moving an equal part of
//            the way; release at the end; a frame
//   scroll   the point and the scroll delta; a frame
//   key      the axis (up 1, down -1 on the vertical axis; right 1, left -1
//            on the horizontal) or the submit or cancel button; a frame; back
//            to 0 or released; a frame
//   lua      runs at once in the Lua manager's environment; its results are
//            Lua lines of the log, and a Lua or syntax error fails the step
//
// Each step is a debug line of the log ("FILE:LINE: step") as it begins.
// A step that fails (a time-out, a path that names nothing, a snapshot that
// cannot be written) logs "FILE:LINE: message" as an error line and ends the
// run; so does a run that ends before the last step is done. Failed() then
// holds. When the last step is done the runner asks the engine to quit when
// told to (a run without other limits), and otherwise does nothing more.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/input_script_parser.h"
#include "engine/component.h"
#include "engine/events/input_source.h"

namespace app {

class InputScriptRunner : public engine::Behaviour {
 public:
  // file_name names the script in messages.
  InputScriptRunner(std::string file_name, std::vector<ScriptStep> steps, bool quit_when_done);

  bool Failed() const { return failed_; }
  // Every step has run.
  bool Done() const { return done_; }

 protected:
  void OnQuit() override;

 private:
  enum class Progress { Done, Waiting };
  using Action = std::function<Progress()>;

  void OnLateFrame() override;
  void Begin(const ScriptStep& step);
  void Fail(const ScriptStep& step, const std::string& message);
  // The input of the current event system's module; null (after Fail) when none.
  std::shared_ptr<engine::InputSource> Input(const ScriptStep& step);
  void Tap(const ScriptStep& step, engine::Vector2 point);
  void Frames(uint64_t count);
  void Do(std::function<void()> action);

  std::string file_name_;
  std::vector<ScriptStep> steps_;
  bool quit_when_done_;
  size_t next_ = 0;             // the step to begin after the current one
  std::deque<Action> actions_;  // what is left of the current step
  bool failed_ = false;
  bool done_ = false;
};

}  // namespace app
