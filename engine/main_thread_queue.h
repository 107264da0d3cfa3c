#pragma once
// Jobs that any thread posts and the frame loop runs on the main thread, once per
// frame, in posting order. Worker threads hold the queue by shared_ptr, so a job
// posted after the engine is gone is dropped instead of touching freed memory.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Job = std::function<void()>;

  // Thread-safe. Returns false (and drops the job) once the queue is closed.
  bool Post(Job job);

  // Main thread: runs the jobs posted before this call, in order. Jobs posted
  // while they run wait for the next call. An exception from a job is logged
  // as an error line and does not stop the others. Returns how many ran.
  size_t RunPending();

  // Drops pending jobs and refuses new ones.
  void Close();

  size_t PendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Job> jobs_;
  std::vector<Job> spare_;  // main thread only: storage for the next batch
  bool closed_ = false;
};

}  // namespace engine
