#include "net/curl_transfer.h"

#include <cstring>
#include <stdexcept>

#include "net/header_collection.h"

namespace Tavik::Net {

namespace {

// Redirect limit of common HTTP clients; curl's own default is unlimited.
constexpr long kMaxRedirects = 50;

// Headers curl would add on its own ("Name:" removes one): the client adds none.
constexpr const char* kSuppressedHeaders[] = {"Accept:", "Expect:", "Content-Type:"};

bool HasHeader(const std::vector<Header>& headers, std::string_view name) {
  for (const auto& h : headers)
    if (HeaderNameEquals(h.Key, name)) return true;
  return false;
}

// curl sends "Name:" as "remove this header" and "Name;" as an empty value.
std::string HeaderText(const Header& h) {
  return h.Value.empty() ? h.Key + ";" : h.Key + ": " + h.Value;
}

void Check(CURLcode code, const char* what) {
  if (code != CURLE_OK)
    throw std::runtime_error(std::string("libcurl refused ") + what + ": " +
                             curl_easy_strerror(code));
}

}  // namespace

CurlTransfer::CurlTransfer(HttpRequest request, int32_t timeout_ms, int64_t max_body_bytes,
                           ResponseCallback callback,
                           std::shared_ptr<const ExtraCertificates> extra_ca)
    : request_(std::move(request)),
      deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms)),
      max_body_bytes_(max_body_bytes),
      callback_(std::move(callback)),
      extra_ca_(std::move(extra_ca)) {}

CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
  if (header_list_) curl_slist_free_all(header_list_);
}

curl_slist* CurlTransfer::NewDefaultHeaderList() {
  curl_slist* list = nullptr;
  for (const char* line : kSuppressedHeaders) {
    curl_slist* next = curl_slist_append(list, line);
    if (!next) {
      curl_slist_free_all(list);
      throw std::bad_alloc();
    }
    list = next;
  }
  return list;
}

void CurlTransfer::BuildHeaderList() {
  const auto& request_headers = request_.Headers();
  static const std::vector<Header> kNoHeaders;
  const auto& content = request_.Content();
  const auto& content_headers = content ? content->Headers() : kNoHeaders;
  if (request_headers.empty() && content_headers.empty()) return;  // the shared default list

  auto append = [this](const std::string& line) {
    curl_slist* next = curl_slist_append(header_list_, line.c_str());
    if (!next) throw std::bad_alloc();
    header_list_ = next;
  };
  for (const auto& h : request_headers) append(HeaderText(h));
  for (const auto& h : content_headers) {
    // The body's length is known; a stated one could only disagree with it.
    if (HeaderNameEquals(h.Key, "Content-Length")) continue;
    append(HeaderText(h));
  }
  for (const char* line : kSuppressedHeaders) {
    const std::string_view name(line, std::strlen(line) - 1);
    const auto& given = name == "Content-Type" ? content_headers : request_headers;
    if (!HasHeader(given, name)) append(line);
  }
}

void CurlTransfer::Prepare(CURL* reuse, curl_slist* default_headers) {
  easy_ = reuse ? reuse : curl_easy_init();
  if (!easy_) throw std::runtime_error("libcurl could not create a transfer");
  const std::string& scheme = request_.Scheme();
  if (scheme != "http" && scheme != "https")
    throw std::runtime_error("scheme \"" + scheme + "\" is not http or https");
  BuildHeaderList();
  curl_slist* headers = header_list_ ? header_list_ : default_headers;

  Check(curl_easy_setopt(easy_, CURLOPT_URL, request_.Url().c_str()), "URL");
  Check(curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https"), "protocols");
  // A redirect never gives up the security of the request's scheme: an https
  // request is not followed to plain http.
  Check(curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR,
                         scheme == "https" ? "https" : "http,https"),
        "redirect protocols");
  Check(curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
  Check(curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects), "redirect limit");
  Check(curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L), "no signals");
  Check(curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers), "headers");
  Check(curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader), "headers");
  Check(curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this), "headers");
  Check(curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody), "body");
  Check(curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this), "body");
  // The system's store is its bundle file alone: with a CA folder beside it
  // libcurl parses the whole bundle again for every new connection instead
  // of keeping it for the client (tens of milliseconds each, so several
  // connections at once cost more than their downloads).
  Check(curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr), "CA folder");
  // A request that accepts a compressed answer names gzip only: the coding
  // static servers keep twins in; libcurl decodes it before OnBody.
  if (request_.AcceptsCompressedAnswer())
    Check(curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "gzip"), "accepted coding");
  // Where a connection to the host is being made, wait until its TLS
  // handshake says whether it speaks HTTP/2, and share it if so, rather than
  // opening another one at once. Plain HTTP is HTTP/1.1 here, which only
  // its first answer would reveal: waiting for that would hold every other
  // exchange with the host back behind it.
  if (scheme == "https") Check(curl_easy_setopt(easy_, CURLOPT_PIPEWAIT, 1L), "connection sharing");
  if (extra_ca_) {
    Check(curl_easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &CurlTransfer::OnSslContext), "CA");
    Check(curl_easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, this), "CA");
  }

  const std::string& method = request_.Method();
  const auto& content = request_.Content();
  if (content || method == "POST") {
    // The body bytes stay owned by request_ for the whole transfer; no copy.
    const Bytes& body = content ? content->Body() : Bytes();
    Check(curl_easy_setopt(easy_, CURLOPT_POST, 1L), "POST");
    Check(
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())),
        "body size");
    Check(curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body.IsNull() ? "" : body.data()), "body");
    if (method != "POST")
      Check(curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str()), "method");
  } else if (method == "GET") {
    Check(curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L), "GET");
  } else if (method == "HEAD") {
    Check(curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L), "HEAD");
  } else {
    Check(curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str()), "method");
  }
  // A declared length above the limit fails as soon as the headers are in;
  // OnBody holds every other body to it. The length a HEAD answer declares is
  // that of a body it does not send.
  if (method != "HEAD")
    Check(curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                           static_cast<curl_off_t>(max_body_bytes_)),
          "body limit");
}

void CurlTransfer::StartClock() {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  if (left.count() <= 0)
    throw std::runtime_error("the time-out ran out before the request went out");
  Check(curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count())), "time-out");
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  try {
    // Kept raw; the main thread parses it. A new status line means the
    // answer so far was interim (1xx) or a redirect: only the last one counts.
    // Lines after the blank line that ends a header block are trailers of a
    // chunked body, which are no headers of the answer.
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      transfer->header_block_.clear();
      transfer->header_block_done_ = false;
    } else if (transfer->header_block_done_) {
      return n;
    }
    if (line == "\r\n" || line == "\n") transfer->header_block_done_ = true;
    transfer->header_block_.append(line);
    return n;
  } catch (...) {
    return 0;  // fails the transfer
  }
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  try {
    if (!transfer->body_started_) {
      transfer->body_started_ = true;
      curl_off_t declared = -1;
      curl_easy_getinfo(transfer->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
      transfer->body_.ExpectLength(declared);
    }
    // A body without a declared length, or longer than declared.
    if (static_cast<int64_t>(transfer->body_.Size() + n) > transfer->max_body_bytes_) return 0;
    transfer->body_.Append(data, n);
    return n;
  } catch (...) {
    return 0;  // out of memory: fails the transfer
  }
}

CURLcode CurlTransfer::OnSslContext(CURL*, void* ssl_ctx, void* self) {
  static_cast<CurlTransfer*>(self)->extra_ca_->AddToContext(ssl_ctx);
  return CURLE_OK;
}

TransferOutcome CurlTransfer::Failure() {
  return TransferOutcome{};
}

TransferOutcome CurlTransfer::Finish(CURLcode result) {
  if (result != CURLE_OK) return Failure();
  TransferOutcome outcome;
  outcome.completed = true;
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  outcome.status_code = static_cast<int32_t>(status);
  outcome.header_block = std::move(header_block_);
  outcome.body = Bytes(body_.Take());
  return outcome;
}

}  // namespace Tavik::Net
