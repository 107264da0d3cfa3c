#pragma once
// A prepared HTTP request: method, absolute URL, request headers and an
// optional body with its own content headers. Everything is checked when it is
// set, so a request that exists can be sent; bad input throws
// std::invalid_argument. A URL of a scheme other than http or https is a
// request all the same: sending it fails (the client speaks HTTP only).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/bytes.h"
#include "net/header.h"

namespace Tavik::Net {

class HttpContent {
 public:
  HttpContent() = default;
  explicit HttpContent(Bytes body) : body_(std::move(body)) {}
  // Text as UTF-8 bytes, with "Content-Type: <media_type>; charset=utf-8".
  static HttpContent Text(std::string text, std::string_view media_type);

  const Bytes& Body() const { return body_; }
  // Only content headers (Content-Type, Content-Encoding, ...) are accepted.
  void AddHeader(std::string_view name, std::string_view value);
  const std::vector<Header>& Headers() const { return headers_; }

 private:
  Bytes body_;
  std::vector<Header> headers_;
};

class HttpRequest {
 public:
  // Spaces and bytes beyond ASCII after the host are percent-escaped.
  HttpRequest(std::string_view method, std::string_view url);

  const std::string& Method() const { return method_; }
  const std::string& Url() const { return url_; }        // as it goes out
  const std::string& Scheme() const { return scheme_; }  // lower case

  // Sent in the order added; a name added twice is sent twice. Content headers
  // are refused here: they go on the content.
  void AddHeader(std::string_view name, std::string_view value);
  const std::vector<Header>& Headers() const { return headers_; }

  void SetContent(HttpContent content) { content_ = std::move(content); }
  const std::optional<HttpContent>& Content() const { return content_; }

  // Holds the answer's body to at most max_bytes, for a caller that knows how
  // small its answer is: a longer body, or a longer declared length, fails
  // the exchange while it arrives, as the client's own limit does (which
  // still applies when it is lower). Throws std::invalid_argument below 1.
  void LimitResponseBody(int64_t max_bytes);
  // Nothing: the client's limit alone.
  const std::optional<int64_t>& ResponseBodyLimit() const { return response_body_limit_; }

  // Asks for the answer compressed (Accept-Encoding: gzip) and takes the body
  // decoded: the record's content is the decoded bytes, its headers those
  // the server sent (Content-Encoding, the Content-Length of what came over
  // the wire). Body limits hold the decoded bytes. Data that does not decode
  // fails the exchange (-1). For answers the caller checks by their bytes,
  // such as the CDN's objects.
  void AcceptCompressedAnswer() { accepts_compressed_ = true; }
  bool AcceptsCompressedAnswer() const { return accepts_compressed_; }

 private:
  std::string method_;
  std::string url_;
  std::string scheme_;
  std::vector<Header> headers_;
  std::optional<HttpContent> content_;
  std::optional<int64_t> response_body_limit_;
  bool accepts_compressed_ = false;
};

}  // namespace Tavik::Net
