#pragma once
// Puts the scene object "Network Client" with its NetworkClient into the
// current scene (the boot scene's builder calls this).

#include "engine/object.h"
#include "net/network_client.h"

namespace engine {
class Engine;
}

namespace Tavik::Net {

engine::Ref<NetworkClient> AddNetworkClient(engine::Engine& engine,
                                            const NetworkSettings& settings);

}  // namespace Tavik::Net
