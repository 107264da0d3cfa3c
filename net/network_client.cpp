#include "net/network_client.h"

#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/scene_object.h"
#include "net/lua_request_builder.h"

namespace Tavik::Net {

std::weak_ptr<NetworkClient> NetworkClient::_instance;

namespace {

bool HasPort(std::string_view host) {
  if (host.starts_with('[')) return host.find("]:") != std::string_view::npos;  // IPv6 literal
  return host.find(':') != std::string_view::npos;
}

}  // namespace

std::string WarmUpUrl(std::string_view host) {
  std::string url = "http://" + std::string(host);
  if (!HasPort(host)) url += ":7784";
  return url + "/api/catalogue";
}

NetworkClient::NetworkClient(NetworkSettings settings)
    : settings_(std::move(settings)),
      client(std::make_unique<HttpClient>(engine::Engine::Current().Queue(),
                                          HttpClientOptions{settings_.ca_file})) {}

engine::Ref<NetworkClient> NetworkClient::Instance() {
  return engine::CachedInstance(_instance, kObjectName);
}

void NetworkClient::OnCreate() {
  Owner().OwningEngine().KeepAcrossScenes(Owner());
  _instance = std::static_pointer_cast<NetworkClient>(shared_from_this());
  // Opens a connection to the game's service early; the answer is dropped.
  if (!settings_.test_client_api_host.empty())
    GetAsync(WarmUpUrl(settings_.test_client_api_host), nullptr);
}

void NetworkClient::GetAsync(const std::string& url, ResponseCallback callback) {
  engine::Engine::Guard("NetworkClient.GetAsync", [&] {
    client->Send(HttpRequest("GET", url), timeoutMs, std::move(callback));
  });
}

void NetworkClient::SendAsync(HttpRequest request, ResponseCallback callback) {
  engine::Engine::Guard("NetworkClient.SendAsync",
                        [&] { client->Send(std::move(request), timeoutMs, std::move(callback)); });
}

void NetworkClient::LuaSendAsync(const LuaRequest& request, ResponseCallback callback) {
  engine::Engine::Guard("NetworkClient.LuaSendAsync", [&] {
    client->Send(BuildRequest(request), timeoutMs, std::move(callback));
  });
}

}  // namespace Tavik::Net
