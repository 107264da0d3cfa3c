#pragma once
// A one-line progress display for long m3pack runs, on standard error when it
// is a terminal; nothing otherwise (output to files and pipes stays plain).

#include <string>

#include "tools/lua_sources.h"

namespace tools {

class TerminalProgress {
 public:
  TerminalProgress();
  ~TerminalProgress();  // ends the line
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Empty when standard error is not a terminal.
  Progress Callback();

 private:
  void Show(std::string_view phase, size_t done, size_t total);

  bool terminal_;
  bool shown_ = false;
  std::string phase_;
  size_t last_percent_ = 0;
};

}  // namespace tools
