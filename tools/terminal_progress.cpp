/*
 * Redraws one status line on standard error through a callback that captures the display's bare
 * pointer, so the display must outlive every copy of that callback.
 */
#include "tools/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace tools {

TerminalProgress::TerminalProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
  if (shown_) std::fputs("\n", stderr);
}

Progress TerminalProgress::Callback() {
  if (!terminal_) return {};
  return [this](std::string_view phase, size_t done, size_t total) { Show(phase, done, total); };
}

void TerminalProgress::Show(std::string_view phase, size_t done, size_t total) {
  // A zero total counts as finished, which also avoids dividing by zero; otherwise the division
  // rounds down, so 199 of 200 gives 99.
  const size_t percent = total == 0 ? 100 : done * 100 / total;
  // Redrawn when the phase or the whole percent changes, not per item.
  if (shown_ && phase == phase_ && percent == last_percent_ && done != total) return;
  phase_ = phase;
  last_percent_ = percent;
  shown_ = true;
  std::fprintf(stderr, "\r\033[K%.*s %zu/%zu (%zu%%)", static_cast<int>(phase.size()), phase.data(),
               done, total, percent);
  std::fflush(stderr);
}

}  // namespace tools
