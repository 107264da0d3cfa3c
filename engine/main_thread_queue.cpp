/*
 * Collects jobs from any thread under a mutex and runs them in batches outside it, so a job may
 * itself call Post or Close without deadlock.
 */
#include "engine/main_thread_queue.h"

#include <exception>
#include <string>

#include "engine/log.h"

namespace engine {

bool MainThreadQueue::Post(Job job) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  jobs_.push_back(std::move(job));
  return true;
}

size_t MainThreadQueue::RunPending() {
  // The two buffers trade places, so steady posting reuses their storage.
  std::vector<Job> batch = std::move(spare_);
  {
    std::lock_guard lock(mutex_);
    // Leaves the empty spare buffer for new posts; a Close from now on no longer drops this batch.
    batch.swap(jobs_);
  }
  for (auto& job : batch) {
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("Unhandled error in a main-thread job: ") + e.what());
    } catch (...) {
      Log::Error("Unhandled error in a main-thread job");
    }
  }
  const size_t ran = batch.size();
  // Destroys the jobs and their captures but keeps the capacity for reuse.
  batch.clear();
  spare_ = std::move(batch);
  return ran;
}

void MainThreadQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  jobs_.clear();
}

size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace engine
