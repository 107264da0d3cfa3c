/*
 * Runs dependency checks and injected events as jobs on one worker thread, in the order they were
 * queued. Public calls wrap their work in a closure and Post it; WorkerLoop takes the jobs one at
 * a time. One mutex guards the queue, the busy and stopping flags and the check outcome.
 */
#include "platform/push_messaging.h"

namespace platform {

std::string DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::Disabled:
      return "Disabled";
    case DependencyStatus::Invalid:
      return "Invalid";
    case DependencyStatus::Missing:
      return "Missing";
    case DependencyStatus::PermissionDenied:
      return "PermissionDenied";
    case DependencyStatus::Updating:
      return "Updating";
    case DependencyStatus::UpdateRequired:
      return "UpdateRequired";
    case DependencyStatus::Other:
      return "Other";
  }
  // Reached for a value outside the enumerators: 12 cast to the enum gives "12".
  return std::to_string(static_cast<int32_t>(status));
}

PushMessaging& PushMessaging::Get() {
  static PushMessaging instance;
  return instance;
}

// worker_ is the last member declared, so the mutex, queue and flags exist before the thread
// starts using them. Keep it last.
PushMessaging::PushMessaging() : worker_([this] { WorkerLoop(); }) {}

PushMessaging::~PushMessaging() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joining in the destructor body lets queued jobs, which capture this, finish while the members
  // are still alive.
  worker_.join();
}

void PushMessaging::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PushMessaging::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and everything queued is done
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set under the same lock as the pop. With a single job queued, the queue is now empty but
    // WaitIdle still sees busy_ and keeps waiting.
    busy_ = true;
    // Released while the job runs, so that a job can itself Post or set the outcome without
    // deadlocking.
    lock.unlock();
    // An exception leaving the thread function would terminate the process.
    try {
      job();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Unhandled error on the push-messaging thread: ") + e.what());
    } catch (...) {
      engine::Log::Error("Unhandled error on the push-messaging thread: unknown error");
    }
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void PushMessaging::CheckDependenciesAsync(CheckDone done) {
  // The outcome is copied now, so a later SetDependencyOutcome does not alter a check already
  // queued. The lock must end before Post, which takes the same non-recursive mutex.
  CheckResult outcome;
  {
    std::lock_guard lock(mutex_);
    outcome = outcome_;
  }
  Post([done = std::move(done), outcome] {
    if (done) done(outcome);
  });
}

void PushMessaging::SetDependencyOutcome(CheckResult outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = std::move(outcome);
}

void PushMessaging::InjectMessage(PushMessage message) {
  Post([this, event = MessageReceivedEvent{std::move(message)}] {
    MessageReceived.Raise(*this, event);
  });
}

void PushMessaging::InjectToken(std::string token) {
  Post([this, event = TokenReceivedEvent{std::move(token)}] { TokenReceived.Raise(*this, event); });
}

// Must not be called from a job: busy_ stays true until that job returns, so the wait would never
// end.
void PushMessaging::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

}  // namespace platform
