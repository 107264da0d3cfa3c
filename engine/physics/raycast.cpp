#include "engine/physics/raycast.h"

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace engine {
namespace {

bool g_queries_hit_triggers = true;

bool Queryable(const Collider& collider, uint32_t layer_mask, bool hit_triggers) {
  if (!collider.enabled || (collider.isTrigger && !hit_triggers)) return false;
  const SceneObject& object = collider.Owner();
  return object.ActiveInHierarchy() && object.InScene() &&
         (LayerBit(LayerOf(object)) & layer_mask) != 0;
}

}  // namespace

bool QueriesHitTriggers() {
  return g_queries_hit_triggers;
}

void SetQueriesHitTriggers(bool hit) {
  g_queries_hit_triggers = hit;
}

bool Raycast(const Engine& engine, const Ray& ray, RayHit& hit, float max_distance,
             uint32_t layer_mask, TriggerRule triggers) {
  const Ray unit{ray.origin, Normalized(ray.direction)};
  // The negated comparison also turns away NaN, which a plain max_distance < 0 would let through.
  if (unit.direction == Vector3{} || !(max_distance >= 0)) return false;
  const bool hit_triggers = triggers == TriggerRule::UseGlobal ? g_queries_hit_triggers
                                                               : triggers == TriggerRule::Collide;
  std::shared_ptr<Collider> nearest;
  RayEntry nearest_entry{};
  for (auto& collider : engine.FindAllComponents<Collider>()) {
    if (!Queryable(*collider, layer_mask, hit_triggers)) continue;
    auto entry = collider->Entry(unit);
    if (!entry || entry->distance > max_distance) continue;
    // Strictly nearer, so on a tie the collider met earlier in the list is kept.
    if (!nearest || entry->distance < nearest_entry.distance) {
      nearest = collider;
      nearest_entry = *entry;
    }
  }
  if (!nearest) return false;
  hit.point = unit.origin + unit.direction * nearest_entry.distance;
  hit.normal = nearest_entry.normal;
  hit.distance = nearest_entry.distance;
  hit.collider = std::move(nearest);
  return true;
}

}  // namespace engine
