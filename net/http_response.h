#pragma once
// The whole answer of one exchange: status line, response headers, content
// headers and body. Immutable once built; the body is shared with the record's
// content, and can be read again any number of times.

#include <cstdint>
#include <string>

#include "net/bytes.h"
#include "net/header_collection.h"

namespace Tavik::Net {

class HttpResponse {
 public:
  HttpResponse(int32_t status_code, std::string reason_phrase, HeaderCollection headers,
               HeaderCollection content_headers, Bytes body)
      : status_code_(status_code),
        reason_phrase_(std::move(reason_phrase)),
        headers_(std::move(headers)),
        content_headers_(std::move(content_headers)),
        body_(std::move(body)) {}

  int32_t StatusCode() const { return status_code_; }
  const std::string& ReasonPhrase() const { return reason_phrase_; }
  bool IsSuccessStatusCode() const { return status_code_ >= 200 && status_code_ <= 299; }

  // Headers about the answer (Date, Server, Set-Cookie, ...).
  const HeaderCollection& Headers() const { return headers_; }
  // Headers about the body (Content-Type, Content-Length, ...).
  const HeaderCollection& ContentHeaders() const { return content_headers_; }

  std::string ReadAsString() const { return std::string(body_.View()); }
  const Bytes& ReadAsBytes() const { return body_; }

 private:
  int32_t status_code_;
  std::string reason_phrase_;
  HeaderCollection headers_;
  HeaderCollection content_headers_;
  Bytes body_;
};

}  // namespace Tavik::Net
