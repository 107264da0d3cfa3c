#pragma once
// The thread that drives every transfer of one HTTP client through a single
// libcurl multi handle, so connections to a host are reused across requests.
//
// Lifetime: the owner calls Release when it goes away. Transfers already under
// way still run to their end (their completions still go out); then the thread
// ends by itself. At process exit any thread still running is told to stop and
// joined, failing what it still had.

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/curl_transfer.h"

namespace Tavik::Net {

class CurlWorker : public std::enable_shared_from_this<CurlWorker> {
 public:
  // Starts the thread. extra_ca may be null.
  static std::shared_ptr<CurlWorker> Start(std::shared_ptr<const ExtraCertificates> extra_ca);
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  // Thread-safe. done runs exactly once, on the worker thread, with the
  // outcome. timeout_ms must be positive.
  void Submit(HttpRequest request, int32_t timeout_ms, TransferDone done);

  // The owner is gone; see the lifetime note above. Call once.
  void Release();

  // Transfers submitted and not yet done.
  size_t InFlight() const;

 private:
  struct Private {};

 public:
  explicit CurlWorker(Private, std::shared_ptr<const ExtraCertificates> extra_ca);

 private:
  friend class WorkerThreads;

  void Loop();
  void StartPending();
  void CollectFinished();
  void FailEverything(const std::string& why);
  void Complete(std::unique_ptr<CurlTransfer> transfer, TransferOutcome outcome);
  void Abort();  // process exit: end now

  CURLM* multi_ = nullptr;
  std::shared_ptr<const ExtraCertificates> extra_ca_;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<CurlTransfer>> pending_;  // guarded
  size_t in_flight_ = 0;                                // guarded
  bool released_ = false;                               // guarded
  bool aborting_ = false;                               // guarded
  bool finished_ = false;                               // guarded

  // Worker thread only.
  std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> active_;
};

}  // namespace Tavik::Net
