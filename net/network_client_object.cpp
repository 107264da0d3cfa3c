/*
 * Creates a scene object under the client's own name and returns the client component added to it,
 * built with the caller's settings.
 */
#include "net/network_client_object.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace Tavik::Net {

engine::Ref<NetworkClient> AddNetworkClient(engine::Engine& engine,
                                            const NetworkSettings& settings) {
  auto object = engine.CreateObject(NetworkClient::kObjectName);
  return object->AddComponent<NetworkClient>(settings);
}

}  // namespace Tavik::Net
