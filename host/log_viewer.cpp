#include "host/log_viewer.h"

namespace host {

LogViewer::LogViewer(size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

LogViewer::~LogViewer() {
  StopCollecting();
}

void LogViewer::OnEnable() {
  if (sink_ >= 0) return;
  // The sink runs on the writing thread under the log's lock; removing it
  // takes that lock, so no call is under way once OnDisable returns.
  sink_ = engine::Log::AddSink([this](const engine::LogEntry& entry) {
    std::lock_guard lock(mutex_);
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back(entry);
  });
}

void LogViewer::OnDisable() {
  StopCollecting();
}

void LogViewer::StopCollecting() {
  if (sink_ < 0) return;
  engine::Log::RemoveSink(sink_);
  sink_ = -1;
}

std::vector<engine::LogEntry> LogViewer::Entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

bool LogViewer::Collecting() const {
  return sink_ >= 0;
}

void LogViewer::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace host
