/*
 * Registers as a log sink, filters each entry and writes it to one of two streams, holding back
 * identical consecutive errors as a count. The log's own console is off from construction until
 * destruction.
 */
#include "app/run_log.h"

#include <ostream>

namespace app {

RunLog::RunLog(LogShown shown, std::ostream& out, std::ostream& err)
    : shown_(shown), out_(out), err_(err) {
  engine::Log::SetConsole(false);
  sink_ = engine::Log::AddSink([this](const engine::LogEntry& entry) { Take(entry); });
}

RunLog::~RunLog() {
  Finish();
  engine::Log::RemoveSink(sink_);
  engine::Log::SetConsole(true);
}

bool RunLog::Shows(const LogShown& shown, const engine::LogEntry& entry) {
  if (entry.kind == engine::LogKind::Error) return true;
  if (shown.quiet) return entry.from_lua;
  return entry.level <= shown.level;
}

void RunLog::Take(const engine::LogEntry& entry) {
  if (!Shows(shown_, entry)) return;
  std::lock_guard lock(mutex_);
  const bool error = entry.kind == engine::LogKind::Error;
  // Three equal errors in a row print one line and leave repeats_ at 2. A plain line shown between
  // them clears last_was_error_, so the next one is printed in full.
  if (error && last_was_error_ && entry.text == last_error_) {
    ++repeats_;
    return;
  }
  EndRepeat();
  last_was_error_ = error;
  if (error) last_error_ = entry.text;
  std::ostream& to = error ? err_ : out_;
  to << entry.text << '\n';
  to.flush();
}

void RunLog::EndRepeat() {
  if (repeats_ == 0) return;
  err_ << "(the error above repeated " << repeats_ << (repeats_ == 1 ? " time)\n" : " times)\n");
  err_.flush();
  repeats_ = 0;
}

void RunLog::Finish() {
  std::lock_guard lock(mutex_);
  EndRepeat();
  last_was_error_ = false;
}

}  // namespace app
