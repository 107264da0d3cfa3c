#pragma once
// The one component through which the shell and the Lua game code talk HTTP.
// It lives on the scene object "Network Client", survives scene changes, and
// hands every exchange's record to its callback on the main thread, from the
// frame loop.
//
// The sending operations never throw: a request that cannot be built sends
// nothing, calls no callback and is logged as an unhandled error. Every other
// exchange calls its callback exactly once (when one is given).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "net/http_client.h"
#include "net/http_request.h"
#include "net/lua_request.h"
#include "net/lua_response.h"
#include "net/network_settings.h"

namespace Tavik::Net {

class NetworkClient : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "Network Client";

  // Creates the HTTP client; needs a current engine.
  explicit NetworkClient(NetworkSettings settings = {});

  // The registered client; when there is none, or it was destroyed, the one on
  // the scene object "Network Client" (null when the scene has none).
  static engine::Ref<NetworkClient> Instance();

  // Per-request time-out in milliseconds; each request reads it once, when it
  // starts, and it bounds the whole exchange.
  int32_t timeoutMs = 60000;

  uint64_t messageId() const { return _messageId; }

  void GetAsync(const std::string& url, ResponseCallback callback);
  void SendAsync(HttpRequest request, ResponseCallback callback);
  void LuaSendAsync(const LuaRequest& request, ResponseCallback callback);

  std::string KindName() const override { return "NetworkClient"; }

 protected:
  void OnCreate() override;

 private:
  const NetworkSettings settings_;
  const std::unique_ptr<HttpClient> client;
  uint64_t _messageId = 10000;

  static std::weak_ptr<NetworkClient> _instance;
};

// "http://<host>:7784/api/catalogue"; a host that carries its own port keeps it.
std::string WarmUpUrl(std::string_view host);

}  // namespace Tavik::Net
