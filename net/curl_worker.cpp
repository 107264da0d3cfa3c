#include "net/curl_worker.h"

#include <pthread.h>

#include <atomic>
#include <stdexcept>
#include <utility>

namespace Tavik::Net {

namespace {
constexpr size_t kSpareHandles = 64;
}  // namespace

// Process-wide: libcurl's global state and the thread of every worker. A
// released worker whose transfers are done is joined at once; one released
// with transfers under way is joined after they end, by the next call here or
// at exit. At exit every thread still running, released or not, is told to
// stop and joined, before libcurl's global clean-up, so no transfer is left on
// a thread that outlives libcurl.
class WorkerThreads {
 public:
  static WorkerThreads& Get() {
    static WorkerThreads instance;
    return instance;
  }
  // Whether the registry has been torn down (the process is exiting).
  static bool Gone() { return gone_.load(); }

  void Track(std::shared_ptr<CurlWorker> worker) {
    std::lock_guard lock(mutex_);
    JoinFinishedLocked();
    workers_.push_back(std::move(worker));
  }

  void Released(CurlWorker* worker, bool idle) {
    std::lock_guard lock(mutex_);
    if (idle) {
      for (auto it = workers_.begin(); it != workers_.end(); ++it) {
        if (it->get() != worker) continue;
        // Nothing under way: the thread ends at once.
        if ((*it)->thread_.joinable()) (*it)->thread_.join();
        workers_.erase(it);
        break;
      }
    }
    JoinFinishedLocked();
  }

 private:
  WorkerThreads() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error("libcurl could not be initialised");
  }
  ~WorkerThreads() {
    std::vector<std::shared_ptr<CurlWorker>> workers;
    {
      std::lock_guard lock(mutex_);
      workers.swap(workers_);
      gone_ = true;
    }
    for (auto& worker : workers) {
      worker->Abort();
      if (worker->thread_.joinable()) worker->thread_.join();
    }
    workers.clear();
    curl_global_cleanup();
  }

  void JoinFinishedLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      bool finished;
      {
        std::lock_guard worker_lock((*it)->mutex_);
        finished = (*it)->finished_;
      }
      if (finished) {
        if ((*it)->thread_.joinable()) (*it)->thread_.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  static inline std::atomic<bool> gone_{false};
  std::mutex mutex_;
  std::vector<std::shared_ptr<CurlWorker>> workers_;
};

CurlWorker::CurlWorker(Private, Completion completion)
    : default_headers_(CurlTransfer::NewDefaultHeaderList()), completion_(std::move(completion)) {
  multi_ = curl_multi_init();
  if (!multi_) {
    curl_slist_free_all(default_headers_);
    throw std::runtime_error("libcurl could not create a multi handle");
  }
  // Exchanges with one host under way together share its connection where
  // it speaks HTTP/2 (HTTPS negotiates it; plain HTTP stays HTTP/1.1).
  curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
}

std::shared_ptr<CurlWorker> CurlWorker::Start(Completion completion) {
  WorkerThreads::Get();  // libcurl's global set-up, once per process
  auto worker = std::make_shared<CurlWorker>(Private{}, std::move(completion));
  // The thread holds its own reference: it may outlive the owner's.
  worker->thread_ = std::thread([self = worker] { self->Loop(); });
  WorkerThreads::Get().Track(worker);
  return worker;
}

CurlWorker::~CurlWorker() {
  // The thread has ended (it holds a reference while it runs) and cleaned up.
  // Transfers still alive elsewhere have left the multi handle and no longer
  // read the default header list.
  if (multi_) curl_multi_cleanup(multi_);
  curl_slist_free_all(default_headers_);
}

void CurlWorker::Submit(std::unique_ptr<CurlTransfer>&& transfer) {
  std::lock_guard lock(mutex_);
  if (released_) throw std::logic_error("HTTP client used after release");
  if (aborting_) throw std::runtime_error("the HTTP client stopped at process exit");
  // One wake-up per batch: while earlier submissions wait, the thread is
  // already due to take this one with them.
  const bool wake = pending_.empty();
  pending_.push_back(std::move(transfer));
  ++in_flight_;
  if (wake) curl_multi_wakeup(multi_);
}

CURL* CurlWorker::TakeSpareHandle() {
  std::lock_guard lock(mutex_);
  if (spare_handles_.empty()) return nullptr;
  CURL* spare = spare_handles_.back();
  spare_handles_.pop_back();
  return spare;
}

size_t CurlWorker::InFlight() const {
  std::lock_guard lock(mutex_);
  return in_flight_;
}

void CurlWorker::Release() {
  // At exit the registry has already stopped and joined this thread.
  if (WorkerThreads::Gone()) return;
  bool idle;
  {
    // Wake-ups happen under the lock: the thread frees the multi handle under
    // it once it is done.
    std::lock_guard lock(mutex_);
    released_ = true;
    idle = in_flight_ == 0;
    if (multi_) curl_multi_wakeup(multi_);
  }
  WorkerThreads::Get().Released(this, idle);
}

void CurlWorker::Abort() {
  std::lock_guard lock(mutex_);
  aborting_ = true;
  if (multi_) curl_multi_wakeup(multi_);
}

void CurlWorker::Loop() {
  pthread_setname_np(pthread_self(), "m3-net-http");  // for debuggers and profilers
  // Upper bound of one wait; libcurl's own timers and Submit's wake-up end it sooner.
  constexpr int kLongestWaitMs = 1000;
  auto released_and_idle = [this] {
    std::lock_guard lock(mutex_);
    return released_ && in_flight_ == 0;
  };
  for (;;) {
    StartPending();
    bool aborting;
    {
      std::lock_guard lock(mutex_);
      aborting = aborting_;
    }
    if (aborting) {
      FailEverything();
      break;
    }
    if (released_and_idle()) break;
    int running = 0;
    curl_multi_perform(multi_, &running);
    CollectFinished();
    if (released_and_idle()) break;
    curl_multi_poll(multi_, nullptr, 0, kLongestWaitMs, nullptr);
  }
  // Close the pooled connections now rather than whenever the last reference
  // to this object goes away.
  std::lock_guard lock(mutex_);
  for (CURL* spare : spare_handles_) curl_easy_cleanup(spare);
  spare_handles_.clear();
  curl_multi_cleanup(multi_);
  multi_ = nullptr;
  finished_ = true;
}

void CurlWorker::StartPending() {
  std::vector<std::unique_ptr<CurlTransfer>> incoming;
  {
    std::lock_guard lock(mutex_);
    incoming.swap(pending_);
  }
  for (auto& transfer : incoming) {
    try {
      // Waiting for this thread counts against the time-out; running out here
      // is the time-out firing.
      transfer->StartClock();
      const CURLMcode added = curl_multi_add_handle(multi_, transfer->Handle());
      if (added != CURLM_OK) throw std::runtime_error(curl_multi_strerror(added));
      CURL* handle = transfer->Handle();
      active_.emplace(handle, std::move(transfer));
    } catch (const std::exception&) {
      Complete(std::move(transfer), CurlTransfer::Failure());
    }
  }
}

void CurlWorker::CollectFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* handle = msg->easy_handle;
    const CURLcode result = msg->data.result;
    auto it = active_.find(handle);
    if (it == active_.end()) continue;
    auto transfer = std::move(it->second);
    active_.erase(it);
    curl_multi_remove_handle(multi_, handle);
    TransferOutcome outcome;
    try {
      outcome = transfer->Finish(result);
    } catch (const std::exception&) {
      outcome = CurlTransfer::Failure();
    }
    // Easy handles are kept for the next transfers: making one is costly.
    CURL* spare = transfer->ReleaseHandle();
    curl_easy_reset(spare);
    bool kept;
    {
      std::lock_guard lock(mutex_);
      kept = spare_handles_.size() < kSpareHandles;
      if (kept) spare_handles_.push_back(spare);
    }
    if (!kept) curl_easy_cleanup(spare);
    Complete(std::move(transfer), std::move(outcome));
  }
}

void CurlWorker::FailEverything() {
  for (auto& [handle, transfer] : active_) {
    curl_multi_remove_handle(multi_, handle);
    // Freed here, before libcurl's global clean-up, not with the transfer.
    curl_easy_cleanup(transfer->ReleaseHandle());
    Complete(std::move(transfer), CurlTransfer::Failure());
  }
  active_.clear();
  // Submitted after the last look at the pending list, before Submit refused.
  std::vector<std::unique_ptr<CurlTransfer>> late;
  {
    std::lock_guard lock(mutex_);
    late.swap(pending_);
  }
  for (auto& transfer : late) Complete(std::move(transfer), CurlTransfer::Failure());
}

void CurlWorker::Complete(std::unique_ptr<CurlTransfer> transfer, TransferOutcome outcome) {
  try {
    completion_(std::move(transfer), std::move(outcome));
  } catch (...) {
    // A completion must not end the thread; it has nobody to report to here.
  }
  std::lock_guard lock(mutex_);
  --in_flight_;
}

}  // namespace Tavik::Net
