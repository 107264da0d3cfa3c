#include "net/http_request.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "net/header_rules.h"

namespace Tavik::Net {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};

std::string UrlPart(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) return {};
  std::unique_ptr<char, CurlStringDeleter> owned(raw);
  return std::string(raw);
}

}  // namespace

void CheckRequestUrl(std::string_view url) {
  const std::string text(url);
  if (text.find('\0') != std::string::npos)
    throw std::invalid_argument("request URL holds a NUL byte");
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) throw std::bad_alloc();
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    throw std::invalid_argument("request URL \"" + text + "\" does not parse");
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https")
    throw std::invalid_argument("request URL \"" + text + "\" is not http or https");
  // libcurl forgives "http:/host" and "http:///host"; an absolute URL has
  // exactly "//" and then the authority.
  const auto authority = text.find("://");
  if (authority == std::string::npos || authority + 3 >= text.size() ||
      text[authority + 3] == '/' || UrlPart(parsed.get(), CURLUPART_HOST).empty())
    throw std::invalid_argument("request URL \"" + text + "\" has no host");
}

HttpContent HttpContent::Text(std::string text, std::string_view media_type) {
  HttpContent content{Bytes(std::move(text))};
  content.AddHeader("Content-Type", std::string(media_type) + "; charset=utf-8");
  return content;
}

void HttpContent::AddHeader(std::string_view name, std::string_view value) {
  CheckHeaderName(name);
  CheckHeaderValue(name, value);
  if (!IsContentHeaderName(name))
    throw std::invalid_argument("header \"" + std::string(name) +
                                "\" is a request header, not a content header");
  headers_.push_back(Header{std::string(name), std::string(value)});
}

HttpRequest::HttpRequest(std::string_view method, std::string_view url)
    : method_(method), url_(url) {
  if (!IsToken(method_)) throw std::invalid_argument("invalid HTTP method \"" + method_ + "\"");
  CheckRequestUrl(url_);
}

void HttpRequest::AddHeader(std::string_view name, std::string_view value) {
  CheckHeaderName(name);
  CheckHeaderValue(name, value);
  if (IsContentHeaderName(name))
    throw std::invalid_argument("header \"" + std::string(name) +
                                "\" is a content header and cannot be set on a request");
  headers_.push_back(Header{std::string(name), std::string(value)});
}

}  // namespace Tavik::Net
