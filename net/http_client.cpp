#include "net/http_client.h"

#include <algorithm>
#include <stdexcept>

#include "net/curl_worker.h"
#include "net/extra_certificates.h"
#include "net/response_filler.h"

namespace Tavik::Net {

HttpClient::HttpClient(std::shared_ptr<engine::MainThreadQueue> queue, HttpClientOptions options)
    : max_body_bytes_(options.max_body_bytes) {
  if (!queue) throw std::invalid_argument("HTTP client needs a main-thread queue");
  if (max_body_bytes_ < 1) throw std::invalid_argument("HTTP client body limit is below 1 byte");
  if (!options.extra_ca_file.empty()) extra_ca_ = ExtraCertificates::Load(options.extra_ca_file);
  // On the worker thread. A transfer with a callback is freed on the main
  // thread, and its record is built there too, next to the callback: the
  // worker only moves bytes.
  worker_ = CurlWorker::Start(
      [queue = std::move(queue)](std::unique_ptr<CurlTransfer> transfer, TransferOutcome outcome) {
        if (!transfer->HasCallback()) return;  // nobody to tell; freed here
        // Jobs are copyable functions; the transfer rides in a shared pointer.
        queue->Post([transfer = std::shared_ptr<CurlTransfer>(std::move(transfer)),
                     outcome = std::move(outcome)]() mutable {
          ResponseCallback callback = transfer->TakeCallback();
          transfer.reset();
          callback(FillResponse(std::move(outcome)));
        });
      });
}

HttpClient::~HttpClient() {
  worker_->Release();
}

size_t HttpClient::InFlight() const {
  return worker_->InFlight();
}

void HttpClient::Send(HttpRequest request, int32_t timeout_ms, ResponseCallback callback) {
  // A send that fails at once reports before the call returns.
  if (timeout_ms < 1) {
    if (callback) callback(FillResponse(CurlTransfer::Failure()));
    return;
  }
  const int64_t max_body_bytes =
      std::min(max_body_bytes_, request.ResponseBodyLimit().value_or(max_body_bytes_));
  auto transfer = std::make_unique<CurlTransfer>(std::move(request), timeout_ms, max_body_bytes,
                                                 std::move(callback), extra_ca_);
  try {
    transfer->Prepare(worker_->TakeSpareHandle(), worker_->DefaultHeaders());
    worker_->Submit(std::move(transfer));
  } catch (const std::exception&) {
    // Submit keeps the transfer when it refuses it.
    ResponseCallback failed = transfer ? transfer->TakeCallback() : nullptr;
    transfer.reset();
    if (failed) failed(FillResponse(CurlTransfer::Failure()));
  }
}

}  // namespace Tavik::Net
