/*
 * Casts into the current engine and returns the record alone, dropping the raycast's own result.
 */
#include "luabridge/raycast_with_hit.h"

#include "engine/engine.h"
#include "engine/physics/raycast.h"

namespace luabridge {

engine::RayHit RaycastWithHit::Raycast(const engine::Ray& ray) {
  engine::RayHit hit;
  engine::Raycast(engine::Engine::Current(), ray, hit);
  return hit;
}

}  // namespace luabridge
