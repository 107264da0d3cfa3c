#pragma once
// The thread that drives every transfer of one HTTP client through a single
// libcurl multi handle, so connections to a host are reused across requests.
//
// Lifetime: the owner calls Release when it goes away. Transfers already under
// way still run to their end (their completions still go out); then the thread
// ends by itself. At process exit every thread still running, whether its owner
// is gone or not, is told to stop and joined, failing what it still had.

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/curl_transfer.h"

namespace Tavik::Net {

class CurlWorker : public std::enable_shared_from_this<CurlWorker> {
 public:
  // Runs on the worker thread once per transfer, with the transfer (already
  // detached from libcurl's multi handle) and its outcome.
  using Completion = std::function<void(std::unique_ptr<CurlTransfer>, TransferOutcome)>;

  static std::shared_ptr<CurlWorker> Start(Completion completion);
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  // Thread-safe. The transfer is prepared (with a handle from
  // TakeSpareHandle, or a fresh one); the completion runs for it exactly once.
  // Throws std::runtime_error, keeping the transfer, once the worker stopped
  // at process exit.
  void Submit(std::unique_ptr<CurlTransfer>&& transfer);

  // Thread-safe. A reset easy handle left by an earlier transfer, or null.
  CURL* TakeSpareHandle();
  // For transfers without headers of their own; lives as long as the worker.
  curl_slist* DefaultHeaders() const { return default_headers_; }

  // The owner is gone; see the lifetime note above. Call once.
  void Release();

  // Transfers submitted and not yet done.
  size_t InFlight() const;

 private:
  struct Private {};

 public:
  CurlWorker(Private, Completion completion);

 private:
  friend class WorkerThreads;

  void Loop();
  void StartPending();
  void CollectFinished();
  void FailEverything();
  void Complete(std::unique_ptr<CurlTransfer> transfer, TransferOutcome outcome);
  void Abort();  // process exit: end now

  CURLM* multi_ = nullptr;
  curl_slist* const default_headers_;
  Completion completion_;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<CurlTransfer>> pending_;  // guarded
  size_t in_flight_ = 0;                                // guarded
  bool released_ = false;                               // guarded
  bool aborting_ = false;                               // guarded
  bool finished_ = false;                               // guarded
  std::vector<CURL*> spare_handles_;                    // guarded; reset, ready for reuse

  // Worker thread only.
  std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> active_;
};

}  // namespace Tavik::Net
