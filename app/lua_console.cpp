/*
 * Runs typed Lua lines on the main thread. The reader's jobs hand lines to Take(), which only
 * stores them; OnLateFrame() empties that queue through Run() once the entry script has run or
 * failed. Run() keeps unfinished code in statement_ between calls.
 */
#include "app/lua_console.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "host/lua_manager.h"
#include "scripting/lua_evaluation.h"

namespace app {
namespace {

// The environment once the entry script has run or failed; null before.
scripting::LuaEnvironment* ReadyEnvironment() {
  auto manager = host::LuaManager::Instance();
  if (!manager) return nullptr;
  using State = host::LuaManager::EntryScriptState;
  const State state = manager->EntryScript();
  if (state != State::Ran && state != State::Failed) return nullptr;
  return manager->LuaEnvironment();
}

}  // namespace

void LuaConsole::OnCreate() {
  // A strong pointer would close a cycle from console to reader to handler. With a weak one, a job
  // that outlives the console does nothing.
  std::weak_ptr<LuaConsole> self = std::static_pointer_cast<LuaConsole>(shared_from_this());
  reader_ = std::make_unique<LineReader>(fd_, Owner().OwningEngine().Queue(),
                                         [self](std::optional<std::string> line) {
                                           if (auto console = self.lock())
                                             console->Take(std::move(line));
                                         });
}

void LuaConsole::OnDestroy() {
  reader_.reset();
}

void LuaConsole::Take(std::optional<std::string> line) {
  if (line)
    lines_.push_back(std::move(*line));
  else
    input_ended_ = true;
}

void LuaConsole::OnLateFrame() {
  scripting::LuaEnvironment* env = ReadyEnvironment();
  if (!env) return;
  while (!lines_.empty()) {
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    Run(line);
  }
  // quit_asked_ lets the steps below run once, even when quit_at_end_ is false.
  if (!input_ended_ || quit_asked_) return;
  if (!statement_.empty()) {  // the input ended inside a statement
    engine::Log::Error(scripting::EvaluateLua(*env, statement_, "console").text);
    statement_.clear();
  }
  quit_asked_ = true;
  if (quit_at_end_) Owner().OwningEngine().RequestQuit();
}

void LuaConsole::Run(const std::string& line) {
  scripting::LuaEnvironment* env = ReadyEnvironment();
  if (!env) return;
  // After "function f()" was left incomplete, the line "end" is evaluated as "function f()\nend",
  // the whole text from its start.
  const std::string code = statement_.empty() ? line : statement_ + "\n" + line;
  scripting::Evaluation result = scripting::EvaluateLua(*env, code, "console");
  using Outcome = scripting::Evaluation::Outcome;
  if (result.outcome == Outcome::Incomplete) {
    statement_ = code;
    return;
  }
  statement_.clear();
  if (result.outcome == Outcome::Failed)
    engine::Log::Error(result.text);
  else if (!result.text.empty())
    engine::Log::LuaLine(result.text);
}

}  // namespace app
