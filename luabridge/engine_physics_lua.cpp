/*
 * Binds colliders, raycasts, layer masks and the camera to Lua under Engine names. One public
 * function runs four helpers, and they hand the scripting layer callbacks that list a type's
 * members. Plain fields are bound through member pointers, while values with a setter function or
 * a different Lua type go through small lambdas. Raycasts and the main-camera lookup fetch the
 * current engine when Lua calls them, not at registration, so the bindings hold no engine of their
 * own. Raycast and culling masks arrive as signed 64-bit integers and are cut to 32 bits on the
 * way in.
 */
#include "luabridge/engine_lua.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_names.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

void RegisterPhysics() {
  // Lua is refused when adding a bare Collider; the type serves as the base that gives sphere and
  // box colliders their isTrigger and enabled fields.
  RegisterComponentType<engine::Collider>("Engine.Collider", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Component>();
    t.Field("isTrigger", &engine::Collider::isTrigger);
    t.Field("enabled", &engine::Collider::enabled);
  });
  RegisterComponentType<engine::SphereCollider>(
      "Engine.SphereCollider", LuaAdding::Allowed, [](auto& t) {
        t.template Base<engine::Collider>();
        t.Field("center", &engine::SphereCollider::center);
        t.Field("radius", &engine::SphereCollider::radius);
      });
  scripting::RegisterValueType<engine::RayHit>("Engine.RayHit", [](auto& t) {
    t.ReadOnlyField("point", &engine::RayHit::point);
    t.ReadOnlyField("normal", &engine::RayHit::normal);
    t.ReadOnlyField("distance", &engine::RayHit::distance);
    t.ReadOnlyField("collider", &engine::RayHit::collider);
  });

  // Masks cross as integers; only their low 32 bits count, so ~0 and
  // ~(1 << 2) work as Lua writes them.
  using Hit = std::optional<engine::RayHit>;
  // The three Raycast overloads end here. Lua's ~0 is -1, which the masking turns into 0xFFFFFFFF;
  // ~(1 << 2) is -5 and becomes 0xFFFFFFFB, with only bit 2 clear. A miss returns an empty
  // optional, so the local hit is not passed on.
  auto cast = [](const engine::Ray& ray, float max_distance, int64_t mask) -> Hit {
    engine::RayHit hit;
    if (!engine::Raycast(engine::Engine::Current(), ray, hit, max_distance,
                         static_cast<uint32_t>(mask & 0xFFFFFFFF)))
      return std::nullopt;
    return hit;
  };
  scripting::RegisterStaticClass("Engine.Physics", [cast](scripting::StaticClassBuilder& t) {
    // Overloads stand in for default arguments: leaving out the distance means kUnlimitedDistance,
    // and leaving out the mask means kDefaultRaycastLayers. A caller who wants a mask must
    // therefore give a distance too.
    t.StaticMethod("Raycast", [cast](const engine::Ray& ray) {
      return cast(ray, engine::kUnlimitedDistance, engine::kDefaultRaycastLayers);
    });
    t.StaticMethod("Raycast", [cast](const engine::Ray& ray, float max_distance) {
      return cast(ray, max_distance, engine::kDefaultRaycastLayers);
    });
    t.StaticMethod("Raycast", cast);
    t.StaticProperty("queriesHitTriggers", &engine::QueriesHitTriggers,
                     &engine::SetQueriesHitTriggers);
    // Cast to the signed 64-bit type that the mask parameter takes, so a script can pass these
    // constants straight back to Raycast.
    t.Constant("AllLayers", static_cast<int64_t>(engine::kAllLayers));
    t.Constant("DefaultRaycastLayers", static_cast<int64_t>(engine::kDefaultRaycastLayers));
    t.Constant("IgnoreRaycastLayer", engine::kIgnoreRaycastLayer);
  });
}

void RegisterShapes() {
  RegisterComponentType<engine::BoxCollider>("Engine.BoxCollider", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Collider>();
    t.Field("center", &engine::BoxCollider::center);
    t.Field("size", &engine::BoxCollider::size);
  });
}

void RegisterLayers() {
  scripting::RegisterValueType<engine::LayerMask>("Engine.LayerMask", [](auto& t) {
    t.Constructor();
    t.template Constructor<int64_t>();
    t.Field("value", &engine::LayerMask::value);
    t.StaticMethod("NameToLayer", &engine::LayerFromName);
    t.StaticMethod("LayerToName", &engine::LayerName);
    // Lua passes the names as arguments or as one array.
    auto mask = [](const std::vector<std::string>& names) {
      return static_cast<int64_t>(engine::MaskOfLayers(names));
    };
    // One to four separate names are gathered into a vector for the shared lambda; five or more
    // have to come as an array, through the last overload.
    t.StaticMethod("GetMask", [mask](const std::string& a) { return mask({a}); });
    t.StaticMethod("GetMask", [mask](const std::string& a, const std::string& b) {
      return mask({a, b});
    });
    t.StaticMethod("GetMask",
                   [mask](const std::string& a, const std::string& b, const std::string& c) {
                     return mask({a, b, c});
                   });
    t.StaticMethod("GetMask", [mask](const std::string& a, const std::string& b,
                                     const std::string& c, const std::string& d) {
      return mask({a, b, c, d});
    });
    t.StaticMethod("GetMask", mask);
  });
}

void RegisterCamera() {
  using engine::Camera;
  using engine::CameraClearFlags;
  scripting::RegisterEnum<CameraClearFlags>("Engine.CameraClearFlags",
                                            EnumNamesOf(CameraClearFlags{}));
  RegisterComponentType<Camera>("Engine.Camera", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Field("forward", &Camera::forward);
    t.Field("up", &Camera::up);
    // Reads take the field directly, but writes go through SetFieldOfView, so binding this as a
    // plain field would bypass the setter. orthographicSize follows the same pattern.
    t.Property(
        "fieldOfView", [](const Camera& c) { return c.fieldOfView; }, &Camera::SetFieldOfView);
    t.Field("orthographic", &Camera::orthographic);
    t.Property(
        "orthographicSize", [](const Camera& c) { return c.orthographicSize; },
        &Camera::SetOrthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    // Only the low 32 bits count, so ~0 works as Lua writes it.
    t.Property(
        "cullingMask", [](const Camera& c) { return static_cast<int64_t>(c.cullingMask); },
        [](Camera& c, int64_t mask) { c.cullingMask = static_cast<uint32_t>(mask & 0xFFFFFFFF); });
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("targetTexture", &Camera::targetTexture, scripting::Nullable<1>);
    t.Property("aspect", &Camera::Aspect);
    t.Method("ScreenPointToRay", &Camera::ScreenPointToRay);
    t.Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
    t.Method("WorldToScreenPoint", &Camera::WorldToScreenPoint);
    // A headless camera draws nothing: its target keeps the pixels it has.
    t.Method("Render", [](Camera&) {});
    // Looked up on each read, against the engine that is current at that moment.
    t.StaticProperty("main", [] { return Camera::Main(engine::Engine::Current()); });
  });
}

}  // namespace

void RegisterEnginePhysicsLuaTypes() {
  RegisterPhysics();
  RegisterShapes();
  RegisterLayers();
  RegisterCamera();
}

}  // namespace luabridge
