#pragma once
// One exchange on a libcurl easy handle: sets the handle up from a prepared
// request and collects the answer's status line, headers and body. Lives on
// the worker thread from Prepare to Finish.

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/body_buffer.h"
#include "net/extra_certificates.h"
#include "net/http_request.h"
#include "net/transfer_outcome.h"

namespace Tavik::Net {

using TransferDone = std::function<void(TransferOutcome)>;

class CurlTransfer {
 public:
  CurlTransfer(HttpRequest request, int32_t timeout_ms, TransferDone done,
               std::shared_ptr<const ExtraCertificates> extra_ca);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Creates and configures the easy handle; throws std::runtime_error when
  // libcurl refuses it.
  void Prepare();
  CURL* Handle() const { return easy_; }

  // The outcome once libcurl reports the transfer done with this result.
  TransferOutcome Finish(CURLcode result);
  // Fails the transfer without a result from libcurl (setup error, shutdown).
  static TransferOutcome Failure(std::string why);

  TransferDone& Done() { return done_; }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static CURLcode OnSslContext(CURL* easy, void* ssl_ctx, void* self);
  void HeaderLine(std::string_view line);
  void BuildHeaderList();

  HttpRequest request_;
  int32_t timeout_ms_;
  TransferDone done_;
  std::shared_ptr<const ExtraCertificates> extra_ca_;

  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};

  std::string reason_phrase_;
  std::vector<Header> headers_;
  bool body_started_ = false;
  BodyBuffer body_;
};

}  // namespace Tavik::Net
