#pragma once
// The one component through which the shell and the Lua game code talk HTTP.
// It lives on the scene object "Network Client", survives scene changes, and
// hands every exchange's record to its callback on the main thread.
//
// Failure rule (every sending operation):
// - A request that cannot be built (a URL that does not parse, headers absent,
//   content absent on a POST, a header the client refuses) throws
//   std::invalid_argument to the caller; nothing is sent, nothing calls back.
// - A send that fails at once (a time-out below 1 ms, a scheme other than
//   http or https, a request libcurl refuses to set up) calls back with rcode
//   -1 before the sending call returns.
// - Every other exchange calls back once, later, from the frame loop, with
//   rcode 0 or -1.
// When the Lua manager shuts down, and when the component is destroyed, it
// lets go of the callbacks of its exchanges under way (Lua functions among
// them): they are never called, and the exchanges run to their end unheard.
// From then on the client still sends, and calls nothing back.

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
#include "net/pending_callbacks.h"
#include "scripting/lua_reference_holder.h"

namespace Tavik::Net {

class NetworkClient : public engine::Behaviour, public scripting::LuaReferenceHolder {
 public:
  static constexpr const char* kObjectName = "Network Client";

  // Creates the HTTP client; needs a current engine. Throws when the settings
  // cannot be used (an unreadable CA file, a body limit below 1).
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

  void ReleaseLuaReferences() override { callbacks_->ReleaseAll(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  const std::string test_client_api_host_;
  const std::unique_ptr<HttpClient> client;
  const std::shared_ptr<PendingCallbacks> callbacks_ = std::make_shared<PendingCallbacks>();
  uint64_t _messageId = 10000;

  static std::weak_ptr<NetworkClient> _instance;
};

// "http://<host>:7784/api/catalogue"; a host that carries its own port keeps it.
std::string WarmUpUrl(std::string_view host);

}  // namespace Tavik::Net
