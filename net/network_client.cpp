#include "net/network_client.h"

#include "cdn/addresses.h"
#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/scene_object.h"
#include "net/lua_request_builder.h"

namespace Tavik::Net {

std::weak_ptr<NetworkClient> NetworkClient::_instance;

std::string WarmUpUrl(std::string_view host) {
  return cdn::CatalogueApiUrl("http", host);
}

NetworkClient::NetworkClient(NetworkSettings settings)
    : test_client_api_host_(std::move(settings.test_client_api_host)),
      client(std::make_unique<HttpClient>(
          engine::Engine::Current().Queue(),
          HttpClientOptions{.extra_ca_file = std::move(settings.ca_file),
                            .max_body_bytes = settings.max_body_bytes})) {}

engine::Ref<NetworkClient> NetworkClient::Instance() {
  return engine::CachedInstance(_instance, kObjectName);
}

void NetworkClient::OnCreate() {
  Owner().OwningEngine().KeepAcrossScenes(Owner());
  _instance = std::static_pointer_cast<NetworkClient>(shared_from_this());
  // Opens a connection to the game's service early; the answer is dropped.
  if (!test_client_api_host_.empty()) GetAsync(WarmUpUrl(test_client_api_host_), nullptr);
}

void NetworkClient::OnDestroy() {
  ReleaseLuaReferences();
}

// The request is built before the callback is taken in: one that cannot be
// built throws and holds nothing.
void NetworkClient::GetAsync(const std::string& url, ResponseCallback callback) {
  SendAsync(HttpRequest("GET", url), std::move(callback));
}

void NetworkClient::SendAsync(HttpRequest request, ResponseCallback callback) {
  client->Send(std::move(request), timeoutMs, callbacks_->Hold(std::move(callback)));
}

void NetworkClient::LuaSendAsync(const LuaRequest& request, ResponseCallback callback) {
  SendAsync(BuildRequest(request), std::move(callback));
}

}  // namespace Tavik::Net
