#pragma once
// The HTTP client behind the network client: one libcurl worker thread and one
// connection pool, with every completion posted to the engine's main-thread
// queue. Send never blocks; the time-out bounds the whole exchange, from
// connecting to the last body byte. HTTPS verifies against the system's trust
// store, plus the CA file of the options when one is given. Redirects are
// followed (http and https only; an https request never on to plain http).

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/main_thread_queue.h"
#include "net/http_request.h"
#include "net/lua_response.h"
#include "net/network_settings.h"

namespace Tavik::Net {

class CurlWorker;
class ExtraCertificates;

struct HttpClientOptions {
  // PEM file of extra certificate authorities; empty: the system store alone.
  std::filesystem::path extra_ca_file;
  // Largest body an exchange accepts (at least 1).
  int64_t max_body_bytes = kDefaultMaxBodyBytes;
};

class HttpClient {
 public:
  // Throws std::runtime_error when the CA file cannot be used, and
  // std::invalid_argument for a body limit below 1.
  explicit HttpClient(std::shared_ptr<engine::MainThreadQueue> queue,
                      HttpClientOptions options = {});
  // Exchanges under way still end and still post their completions.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the exchange and returns. The callback, when present, runs once
  // with the filled record: before Send returns when the send fails at once
  // (a time-out below 1 ms, a scheme other than http or https, a request
  // libcurl refuses to set up, a client stopped at process exit); otherwise
  // later, on the thread that drains the queue.
  void Send(HttpRequest request, int32_t timeout_ms, ResponseCallback callback);

  // Exchanges started and not yet handed to the queue.
  size_t InFlight() const;

 private:
  std::shared_ptr<const ExtraCertificates> extra_ca_;
  int64_t max_body_bytes_;
  std::shared_ptr<CurlWorker> worker_;
};

}  // namespace Tavik::Net
