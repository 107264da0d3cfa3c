/*
 * Passes each entry to the console and then to the registered sinks, all under one process-wide
 * mutex, so entries from different threads never interleave. LogCapture is such a sink: it stores
 * copies under a mutex of its own, and its queries work on a snapshot.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next_handle = 1;
  bool console = true;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: worker threads may log late
  return *state;
}

}  // namespace

void Log::Line(std::string_view text) {
  Write(LogKind::Line, text);
}
void Log::Error(std::string_view text) {
  Write(LogKind::Error, text);
}

void Log::Write(LogKind kind, std::string_view text) {
  LogEntry entry{kind, std::string(text)};
  auto& s = State();
  // Held while the sinks run, so a sink must not call Log itself: the mutex is not recursive and
  // the thread would deadlock.
  std::lock_guard lock(s.mutex);
  if (s.console) {
    FILE* out = kind == LogKind::Error ? stderr : stdout;
    std::fwrite(entry.text.data(), 1, entry.text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
  // The map is ordered by handle, so sinks run in the order they were added.
  for (auto& [handle, sink] : s.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int handle = s.next_handle++;
  s.sinks.emplace(handle, std::move(sink));
  return handle;
}

void Log::RemoveSink(int handle) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(handle);
}

void Log::SetConsole(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

LogCapture::LogCapture() {
  // The sink captures this, which is why the class cannot be copied.
  handle_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() {
  // Waits for the log's lock, so no write is still inside the sink when the members are destroyed.
  Log::RemoveSink(handle_);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  for (auto& e : Entries())
    if (e.kind == LogKind::Line) out.push_back(e.text);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& e : Entries())
    if (e.kind == LogKind::Error) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view needle) const {
  for (auto& e : Entries())
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
