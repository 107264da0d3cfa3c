#pragma once
// One exchange on a libcurl easy handle: sets the handle up from a prepared
// request and collects the answer's header block and body. Made and prepared
// on the main thread, inside the sending call, so that a request libcurl
// refuses fails there; from Submit to Finish only the worker thread touches it.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "net/body_buffer.h"
#include "net/extra_certificates.h"
#include "net/http_request.h"
#include "net/lua_response.h"
#include "net/transfer_outcome.h"

namespace Tavik::Net {

class CurlTransfer {
 public:
  // The callback only travels with the transfer; the transfer never calls it.
  // The time-out runs from this moment, so time spent waiting for the worker
  // counts against it too. A body above max_body_bytes fails the transfer.
  CurlTransfer(HttpRequest request, int32_t timeout_ms, int64_t max_body_bytes,
               ResponseCallback callback, std::shared_ptr<const ExtraCertificates> extra_ca);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Configures an easy handle (a fresh one, or `reuse`, which must have been
  // reset); throws std::runtime_error for a scheme other than http or https
  // and when libcurl refuses the setup. A request without headers of its own
  // uses default_headers (from NewDefaultHeaderList), which must outlive the
  // transfer.
  void Prepare(CURL* reuse, curl_slist* default_headers);
  static curl_slist* NewDefaultHeaderList();
  // Just before the transfer starts: hands libcurl what is left of the
  // time-out (libcurl's clock starts only now). Throws std::runtime_error when
  // nothing is left.
  void StartClock();
  // Hands the easy handle over (the transfer no longer cleans it up).
  CURL* ReleaseHandle() { return std::exchange(easy_, nullptr); }
  CURL* Handle() const { return easy_; }

  // The outcome once libcurl reports the transfer done with this result.
  TransferOutcome Finish(CURLcode result);
  // Fails the transfer without a result from libcurl (setup error, shutdown).
  static TransferOutcome Failure();

  ResponseCallback TakeCallback() { return std::move(callback_); }
  bool HasCallback() const { return static_cast<bool>(callback_); }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static CURLcode OnSslContext(CURL* easy, void* ssl_ctx, void* self);
  void BuildHeaderList();

  HttpRequest request_;
  std::chrono::steady_clock::time_point deadline_;
  int64_t max_body_bytes_;
  ResponseCallback callback_;
  std::shared_ptr<const ExtraCertificates> extra_ca_;

  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;

  std::string header_block_;
  bool header_block_done_ = false;  // its blank line has arrived
  bool body_started_ = false;
  BodyBuffer body_;
};

}  // namespace Tavik::Net
