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

// A request line cannot carry a space or a byte beyond ASCII; callers write
// URLs with both (a device model, a player's name in UTF-8), and HTTP clients
// commonly escape them for their callers. Only after the authority: a space
// in the host still does not parse. Control characters stay, for the check
// to refuse.
std::string EscapeAfterAuthority(std::string_view url) {
  const auto scheme_end = url.find("://");
  const auto target =
      scheme_end == std::string_view::npos ? scheme_end : url.find_first_of("/?#", scheme_end + 3);
  if (target == std::string_view::npos) return std::string(url);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped(url.substr(0, target));
  escaped.reserve(url.size());
  for (const char c : url.substr(target)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || byte >= 0x80) {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The URL's scheme, in lower case. Throws std::invalid_argument unless url is
// an absolute URL ("scheme://..."); an http or https URL must name a host.
std::string CheckRequestUrl(std::string_view url) {
  const std::string text(url);
  if (text.find('\0') != std::string::npos)
    throw std::invalid_argument("request URL holds a NUL byte");
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) throw std::bad_alloc();
  // Any scheme parses, not only those this libcurl can fetch: which scheme is
  // sent is the client's decision, not the parser's.
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK)
    throw std::invalid_argument("request URL \"" + text + "\" does not parse");
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  // libcurl forgives "http:/host" and "http:///host"; an absolute URL has
  // exactly "//" and then the authority, which for HTTP names a host.
  const size_t authority = scheme.size() + 3;
  if (text.compare(scheme.size(), 3, "://") != 0 || authority >= text.size())
    throw std::invalid_argument("request URL \"" + text + "\" is not absolute");
  if ((scheme == "http" || scheme == "https") &&
      (text[authority] == '/' || UrlPart(parsed.get(), CURLUPART_HOST).empty()))
    throw std::invalid_argument("request URL \"" + text + "\" has no host");
  return scheme;
}

}  // namespace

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
    : method_(method), url_(EscapeAfterAuthority(url)) {
  if (!IsToken(method_)) throw std::invalid_argument("invalid HTTP method \"" + method_ + "\"");
  scheme_ = CheckRequestUrl(url_);
}

void HttpRequest::AddHeader(std::string_view name, std::string_view value) {
  CheckHeaderName(name);
  CheckHeaderValue(name, value);
  if (IsContentHeaderName(name))
    throw std::invalid_argument("header \"" + std::string(name) +
                                "\" is a content header and cannot be set on a request");
  headers_.push_back(Header{std::string(name), std::string(value)});
}

void HttpRequest::LimitResponseBody(int64_t max_bytes) {
  if (max_bytes < 1) throw std::invalid_argument("a response body limit below 1 byte");
  response_body_limit_ = max_bytes;
}

}  // namespace Tavik::Net
