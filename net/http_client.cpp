#include "net/http_client.h"

#include <stdexcept>

#include "net/curl_worker.h"
#include "net/response_filler.h"

namespace Tavik::Net {

HttpClient::HttpClient(std::shared_ptr<engine::MainThreadQueue> queue, HttpClientOptions options)
    : queue_(std::move(queue)) {
  if (!queue_) throw std::invalid_argument("HTTP client needs a main-thread queue");
  std::shared_ptr<const ExtraCertificates> extra_ca;
  if (!options.extra_ca_file.empty()) extra_ca = ExtraCertificates::Load(options.extra_ca_file);
  worker_ = CurlWorker::Start(std::move(extra_ca));
}

HttpClient::~HttpClient() {
  worker_->Release();
}

size_t HttpClient::InFlight() const {
  return worker_->InFlight();
}

void HttpClient::Send(HttpRequest request, int32_t timeout_ms, ResponseCallback callback) {
  if (timeout_ms < 1) {
    if (callback) callback(FillResponse(CurlTransfer::Failure("time-out of zero")));
    return;
  }
  // Runs on the worker thread. The record is built there; only the callback
  // runs on the main thread.
  auto done = [queue = queue_, callback = std::move(callback)](TransferOutcome outcome) mutable {
    if (!callback) return;
    LuaResponse record = FillResponse(std::move(outcome));
    queue->Post([callback = std::move(callback), record = std::move(record)]() mutable {
      callback(std::move(record));
    });
  };
  worker_->Submit(std::move(request), timeout_ms, std::move(done));
}

}  // namespace Tavik::Net
