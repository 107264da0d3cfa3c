#pragma once
// The in-game log viewer carried by the scene object "Reporter": while it is
// active it keeps the most recent log lines (plain and error lines, from any
// thread) for display. Inactive, it keeps what it had and collects nothing.

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"

namespace host {

class LogViewer : public engine::Behaviour {
 public:
  static constexpr size_t kDefaultCapacity = 500;

  explicit LogViewer(size_t capacity = kDefaultCapacity);
  ~LogViewer() override;

  // The kept lines, oldest first.
  std::vector<engine::LogEntry> Entries() const;
  size_t Capacity() const { return capacity_; }
  bool Collecting() const;
  void Clear();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StopCollecting();

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<engine::LogEntry> entries_;
  int sink_ = -1;  // main thread only
};

}  // namespace host
