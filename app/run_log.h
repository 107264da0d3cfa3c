#pragma once
// The runner's log on its terminal: which entries show (--log-level,
// --quiet), and error lines that repeat. An error line that is the same as
// the error line shown just before it is not shown again; the next line
// shown, or Finish, first says how often it came again:
//   (the error above repeated 168 times)
// Lines left out by the level are not shown, so they do not end a repeat.
//
// While it lives it replaces the log's own console output; plain lines go to
// `out`, error lines and the repeat counts to `err`.

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>

#include "engine/log.h"

namespace app {

struct LogShown {
  engine::LogLevel level = engine::LogLevel::Info;  // entries up to this level
  bool quiet = false;  // only Lua's own lines and error lines, whatever the level
};

class RunLog {
 public:
  RunLog(LogShown shown, std::ostream& out, std::ostream& err);
  ~RunLog();  // Finish, then the log's console output is back
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Says how often the last error line repeated, when it did. Thread-safe.
  void Finish();

  static bool Shows(const LogShown& shown, const engine::LogEntry& entry);

 private:
  void Take(const engine::LogEntry& entry);  // under the log's lock, then mutex_
  void EndRepeat();                          // under mutex_

  LogShown shown_;
  std::ostream& out_;
  std::ostream& err_;
  std::string last_error_;  // the last line shown, when it was an error line
  bool last_was_error_ = false;
  uint64_t repeats_ = 0;
  std::mutex mutex_;
  int sink_;
};

}  // namespace app
