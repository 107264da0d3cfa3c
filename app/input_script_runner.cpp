/*
 * Plays the parsed steps against the running engine, once per late frame. Begin either carries a
 * step out at once or queues small actions for it; OnLateFrame runs the queue from the front and
 * starts the next step when the queue is empty. An action that returns Waiting ends the work for
 * this frame and is called again in the next, so steps that never wait follow each other within
 * one frame. Fail logs the script line, sets failed_ and asks the engine to quit, and OnQuit uses
 * it to report a step that the end of the run cut off. Queued actions keep references into steps_,
 * so that list must not change during a run.
 */
#include "app/input_script_runner.h"

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "app/scene_path.h"
#include "app/snapshot_painter.h"
#include "engine/engine.h"
#include "engine/events/base_input_module.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/io/atomic_file.h"
#include "engine/log.h"
#include "engine/scene_data/scene_file.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rectangle.h"
#include "host/lua_manager.h"
#include "scripting/lua_evaluation.h"

namespace app {
namespace {

std::string Seconds(double seconds) {
  // A stream writes 10 as "10 s", where std::to_string would give "10.000000".
  std::ostringstream out;
  out << seconds << " s";
  return out.str();
}

// Shown: active in the hierarchy, and the canvas groups above leave it opaque.
bool IsShown(const engine::SceneObject& object) {
  // A group halfway through a fade, at alpha 0.5, does not count, so wait-shown lasts until the
  // fade-in is complete.
  return object.ActiveInHierarchy() && engine::ui::EffectOfGroups(object).alpha >= 1;
}

}  // namespace

InputScriptRunner::InputScriptRunner(std::string file_name, std::vector<ScriptStep> steps,
                                     bool quit_when_done)
    : file_name_(std::move(file_name)), steps_(std::move(steps)), quit_when_done_(quit_when_done) {}

void InputScriptRunner::OnLateFrame() {
  while (!failed_ && !done_) {
    if (!actions_.empty()) {
      // The action stays in the queue while it runs and is removed after Done. A waiting one is
      // thus called again as the same object and keeps its counters between frames.
      const Progress progress = actions_.front()();
      if (failed_) break;
      if (progress == Progress::Waiting) return;
      actions_.pop_front();
      continue;
    }
    // Reached with an empty queue, so the last step's waits are over too. A script without steps
    // is done in its first frame.
    if (next_ == steps_.size()) {
      done_ = true;
      if (quit_when_done_) Owner().OwningEngine().RequestQuit();
      return;
    }
    // next_ moves on before the step begins: while actions are queued, the step they belong to is
    // steps_[next_ - 1], which OnQuit relies on.
    Begin(steps_[next_++]);
  }
  // Only here, where no action is running: an action may be what failed.
  if (failed_) actions_.clear();
}

void InputScriptRunner::OnQuit() {
  if (failed_ || done_) return;
  // With actions queued the unfinished step is the one before next_; with none it is the one that
  // has not begun. For example, next_ = 3 with a queued action blames steps_[2].
  const size_t current = actions_.empty() ? next_ : next_ - 1;
  if (current >= steps_.size()) return;
  const ScriptStep& step = steps_[current];
  Fail(step, "the run ended before '" + step.text + "' was done");
  actions_.clear();
}

// Returns normally, so a caller has to leave by itself afterwards. The queue is not cleared here,
// since the caller may be the action at its front.
void InputScriptRunner::Fail(const ScriptStep& step, const std::string& message) {
  engine::Log::Error(file_name_ + ":" + std::to_string(step.line) + ": " + message);
  failed_ = true;
  Owner().OwningEngine().RequestQuit();
}

// Frames(0) is done at once. Frames(1) waits for the rest of this frame and lets the queue go on
// in the next one.
void InputScriptRunner::Frames(uint64_t count) {
  actions_.push_back([count]() mutable {
    if (count == 0) return Progress::Done;
    --count;
    return Progress::Waiting;
  });
}

// Runs its action and reports Done, so whatever is queued behind it continues in the same frame.
void InputScriptRunner::Do(std::function<void()> action) {
  actions_.push_back([action = std::move(action)] {
    action();
    return Progress::Done;
  });
}

// Returns null after it has already failed the step, so callers just return. The shared pointer is
// copied into the queued actions, which keeps the input source alive until they have run.
std::shared_ptr<engine::InputSource> InputScriptRunner::Input(const ScriptStep& step) {
  auto events = engine::EventSystem::Current();
  auto module = events ? events->Owner().GetComponent<engine::BaseInputModule>() : nullptr;
  if (!module) {
    Fail(step, "there is no event system with an input module to take the input");
    return nullptr;
  }
  return module->SharedInput();
}

// Press in frame n, release in n + 1, next step in n + 2. Without the frame between them, press
// and release would both happen before the input module could see the button down.
void InputScriptRunner::Tap(const ScriptStep& step, engine::Vector2 point) {
  auto input = Input(step);
  if (!input) return;
  Do([input, point] {
    input->SetMousePosition(point);
    input->PressMouseButton(0);
  });
  Frames(1);
  Do([input] { input->ReleaseMouseButton(0); });
  Frames(1);
}

void InputScriptRunner::Begin(const ScriptStep& step) {
  engine::Log::Debug(file_name_ + ":" + std::to_string(step.line) + ": " + step.text);
  engine::Engine& engine = Owner().OwningEngine();
  // Time-outs count from the moment the step begins, not from the start of the script.
  const double now = engine.Clock().time;
  std::visit(
      [&](const auto& action) {
        using T = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<T, WaitFrames>) {
          Frames(action.frames);
        } else if constexpr (std::is_same_v<T, WaitSeconds>) {
          const double until = now + action.seconds;
          actions_.push_back([&engine, until] {
            return engine.Clock().time >= until ? Progress::Done : Progress::Waiting;
          });
        } else if constexpr (std::is_same_v<T, WaitShown>) {
          const double deadline = now + action.timeout;
          actions_.push_back([this, &engine, &step, &action, deadline] {
            // Looked up again in each frame, because the object may be created or replaced while
            // the step waits. It is tested before the deadline, so an object that is shown in the
            // very frame the time runs out still passes.
            const engine::Ref<engine::SceneObject> object = FindByScenePath(engine, action.path);
            if (object && IsShown(*object)) return Progress::Done;
            if (engine.Clock().time < deadline) return Progress::Waiting;
            Fail(step, "wait-shown " + JoinPath(action.path) + ": " +
                           (object ? "not shown" : "no such object") + " within " +
                           Seconds(action.timeout));
            // Needed as a return value, but without effect after Fail: OnLateFrame checks failed_
            // before it looks at the progress.
            return Progress::Done;
          });
        } else if constexpr (std::is_same_v<T, TapObject>) {
          // Looked up once, with no waiting. An object that appears later needs a wait-shown step
          // before the tap.
          const engine::Ref<engine::SceneObject> object = FindByScenePath(engine, action.path);
          const std::string where = "tap " + JoinPath(action.path) + ": ";
          if (!object) return Fail(step, where + "no such object");
          if (!object->ActiveInHierarchy()) return Fail(step, where + "the object is not active");
          auto rectangle = object->GetComponent<engine::ui::UIRectangle>();
          if (!rectangle) return Fail(step, where + "the object has no UI rectangle");
          const auto corners = rectangle->WorldCorners();
          // Corners 0 and 2 are taken as diagonally opposite, so their mean is the centre, also
          // for a rotated rectangle: (100, 200) and (300, 260) give (200, 230). The world position
          // is used as the screen point unchanged.
          Tap(step, engine::ToVector2((corners[0] + corners[2]) / 2));
        } else if constexpr (std::is_same_v<T, TapPoint>) {
          Tap(step, action.point);
        } else if constexpr (std::is_same_v<T, Drag>) {
          auto input = Input(step);
          if (!input) return;
          const engine::Vector2 from = action.from, to = action.to;
          Do([input, from] {
            input->SetMousePosition(from);
            input->PressMouseButton(0);
          });
          // One move a frame, each position made when its frame comes.
          actions_.push_back([input, from, to, frames = action.frames, moved = uint64_t{0},
                              waited = false]() mutable {
            // With 4 frames from x = 0 to x = 100, the press comes in frame n, the moves to 25,
            // 50, 75 and 100 in n + 1 to n + 4, the release in n + 5 and the next step in n + 6.
            if (!waited) {
              waited = true;  // the press has its frame first
              return Progress::Waiting;
            }
            ++moved;
            // Computed from the count rather than added up, so no error builds up over a long drag
            // and the last t is exactly 1. The parser keeps frames at 1 or more, which rules out a
            // division by zero.
            const float t = static_cast<float>(double(moved) / double(frames));
            input->SetMousePosition(from + (to - from) * t);
            return moved == frames ? Progress::Done : Progress::Waiting;
          });
          Frames(1);
          Do([input] { input->ReleaseMouseButton(0); });
          Frames(1);
        } else if constexpr (std::is_same_v<T, ScrollAt>) {
          auto input = Input(step);
          if (!input) return;
          Do([input, point = action.point, delta = action.delta] {
            // The pointer is placed first, so that the scroll belongs to this point and not to
            // where the last step left it.
            input->SetMousePosition(point);
            input->Scroll({0, delta});
          });
          Frames(1);
        } else if constexpr (std::is_same_v<T, PressKey>) {
          auto input = Input(step);
          if (!input) return;
          // The names the module reads its navigation by.
          auto names =
              engine::EventSystem::Current()->Owner().GetComponent<engine::StandaloneInputModule>();
          // Input accepts any BaseInputModule, but the axis and button names come from the
          // standalone one, so another kind of module ends here. Current() could be used without a
          // check because Input has just found the event system.
          if (!names) return Fail(step, "the input module reads no navigation keys");
          auto axis = [&](const std::string& name, float value) {
            // Name and value are copied into the action, which runs after this lambda and its
            // references are gone. The return to 0 gets a frame of its own, so two equal key steps
            // in a row have a frame at rest between them.
            Do([input, name, value] { input->SetAxis(name, value); });
            Frames(1);
            Do([input, name] { input->SetAxis(name, 0); });
            Frames(1);
          };
          auto button = [&](const std::string& name) {
            Do([input, name] { input->PressButton(name); });
            Frames(1);
            Do([input, name] { input->ReleaseButton(name); });
            Frames(1);
          };
          switch (action.key) {
            case ScriptKey::Up:
              return axis(names->verticalAxis, 1);
            case ScriptKey::Down:
              return axis(names->verticalAxis, -1);
            case ScriptKey::Left:
              return axis(names->horizontalAxis, -1);
            case ScriptKey::Right:
              return axis(names->horizontalAxis, 1);
            case ScriptKey::Submit:
              return button(names->submitButton);
            case ScriptKey::Cancel:
              return button(names->cancelButton);
          }
        } else if constexpr (std::is_same_v<T, Switch>) {
          // These take effect at once and queue nothing. "pause" directly followed by "resume"
          // therefore happens within one frame; a wait between them lets the game run frames in
          // the background state.
          switch (action.what) {
            case ScriptSwitch::Pause:
              return engine.SetPaused(true);
            case ScriptSwitch::Resume:
              return engine.SetPaused(false);
            case ScriptSwitch::Offline:
              return engine.SetNetworkReachability(engine::Reachability::None);
            case ScriptSwitch::Online:
              return engine.SetNetworkReachability(engine::Reachability::LocalAreaNetwork);
            case ScriptSwitch::Quit:
              // The parser keeps quit last, so the loop next finds no steps left and sets done_,
              // and OnQuit has nothing to report.
              return engine.RequestQuit();
          }
        } else if constexpr (std::is_same_v<T, WaitLua>) {
          const double deadline = now + action.timeout;
          actions_.push_back([this, &engine, &step, &action, deadline] {
            using State = host::LuaManager::EntryScriptState;
            auto manager = host::LuaManager::Instance();
            // A missing manager counts as not run yet, so the step goes on waiting for it until
            // the deadline. A failed script ends the wait immediately, since it cannot reach Ran
            // by waiting.
            const State state = manager ? manager->EntryScript() : State::NotRun;
            if (state == State::Ran) return Progress::Done;
            if (state == State::Failed) {
              Fail(step, "wait-lua: the entry script failed");
            } else if (engine.Clock().time >= deadline) {
              Fail(step,
                   "wait-lua: the entry script has not run within " + Seconds(action.timeout));
            } else {
              return Progress::Waiting;
            }
            return Progress::Done;
          });
        } else if constexpr (std::is_same_v<T, RunLua>) {
          auto manager = host::LuaManager::Instance();
          scripting::LuaEnvironment* env = manager ? manager->LuaEnvironment() : nullptr;
          // Does not wait for the environment; a script that may get here early needs wait-lua
          // first.
          if (!env) return Fail(step, "lua: there is no Lua environment");
          const scripting::Evaluation result = scripting::EvaluateLua(*env, action.code, "lua");
          // The message starts with the chunk's name and line: "lua:1: ...".
          if (result.outcome != scripting::Evaluation::Outcome::Done)
            return Fail(step, result.text);
          // Code that yields no text writes no line.
          if (!result.text.empty()) engine::Log::LuaLine(result.text);
        } else if constexpr (std::is_same_v<T, DumpTree>) {
          std::vector<engine::Ref<engine::SceneObject>> roots;
          if (action.path.empty()) {
            roots = engine.RootObjects();
          } else {
            auto object = FindByScenePath(engine, action.path);
            if (!object) return Fail(step, "dump-tree: no object at " + JoinPath(action.path));
            roots.push_back(std::move(object));
          }
          const std::string text = engine::WriteSceneObjects(roots);
          if (action.file.empty()) {
            // Flushed so that the whole dump is out before the next step runs.
            std::cout << text << std::flush;
            return;
          }
          // Turns a failed write into a failed step with its script line, instead of an exception
          // that leaves the frame callback.
          try {
            engine::WriteFileAtomically(action.file, text);
          } catch (const std::exception& e) {
            Fail(step, std::string("dump-tree: ") + e.what());
          }
        } else if constexpr (std::is_same_v<T, TakeSnapshot>) {
          try {
            // Written before the next step begins. Input sent by earlier steps shows in the
            // picture as far as their own frames have let the game react; put a wait before the
            // snapshot for slower changes.
            WriteSnapshot(engine, action.file);
          } catch (const std::exception& e) {
            Fail(step, e.what());
          }
        }
      },
      step.action);
}

}  // namespace app
