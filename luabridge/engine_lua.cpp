/*
 * Exposes scene objects, their components, colliders and raycasts to Lua, then calls the
 * registrations of the core types and the loading kinds. Most members bind an engine method
 * directly; the lambdas adapt the rest, choosing defaults, converting integers or fetching the
 * current engine when Lua calls. Component searches all rest on GetComponentOfType, which looks at
 * one object, while the helpers here walk the tree around it.
 */
#include "luabridge/engine_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"
#include "luabridge/component_types.h"
#include "luabridge/engine_core_lua.h"
#include "luabridge/engine_loading_lua.h"
#include "luabridge/transform_ref.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::SceneObject;
using ObjectRef = std::shared_ptr<SceneObject>;
using ComponentRef = std::shared_ptr<engine::Component>;

// The scene object an object stands for: itself, or a component's owner.
SceneObject& OwningObject(engine::Object& o) {
  // The static type says only Object, so the dynamic casts decide the case.
  if (auto* object = dynamic_cast<SceneObject*>(&o)) return *object;
  // HasOwner is asked before Owner, so a component without an owner falls through to the throw, as
  // does an object of any other kind.
  if (auto* component = dynamic_cast<engine::Component*>(&o); component && component->HasOwner())
    return component->Owner();
  throw std::invalid_argument("only scene objects and their components are kept across scenes");
}

// Depth first, the object itself first; inactive objects only when asked.
ComponentRef InChildren(const SceneObject& o, ComponentType type, bool include_inactive) {
  // Tested again at each level, so an inactive object hides its whole subtree. If A is active, its
  // child B is not, and only B's child C has the type, a search from A finds nothing with false
  // and C's component with true.
  if (!include_inactive && !o.ActiveInHierarchy()) return nullptr;
  if (auto found = GetComponentOfType(o, type)) return found;
  // One child's whole subtree is searched before the next sibling: with children B and C, a match
  // on a child of B wins over a match on C itself.
  for (auto& child : o.Children())
    if (auto found = InChildren(*child, type, include_inactive)) return found;
  return nullptr;
}

// The object itself, then its parents up to the root.
ComponentRef InParent(const SceneObject& o, ComponentType type) {
  // Activity is not tested here, unlike in InChildren, so a component on an inactive parent is
  // found too. The loop ends when the root's Parent() is null.
  for (const SceneObject* at = &o; at != nullptr; at = at->Parent())
    if (auto found = GetComponentOfType(*at, type)) return found;
  return nullptr;
}

void RegisterSceneObjects() {
  scripting::RegisterHostType<engine::Object>("Engine.Object", [](auto& t) {
    t.Property(
        "name", [](const engine::Object& o) { return o.Name(); },
        [](engine::Object& o, std::string name) { o.SetName(std::move(name)); });
    t.StaticMethod("Destroy", [](engine::Object& o) { engine::Engine::Current().Destroy(o); });
    // With a delay: gone in the first frame that starts that many seconds
    // later (no delay: at the end of this frame).
    t.StaticMethod(
        "Destroy",
        [](const std::shared_ptr<engine::Object>& o, double seconds) {
          engine::Engine::Current().DestroyAfter(o, seconds);
        },
        scripting::Nullable<1>);
    // Passing a component keeps the whole scene object that owns it. An object that is neither, or
    // a component with no owner, throws out of OwningObject before the engine is called.
    t.StaticMethod("KeepAcrossScenes", [](engine::Object& o) {
      engine::Engine::Current().KeepAcrossScenes(OwningObject(o));
    });
    t.StaticMethod("Instantiate", [](const SceneObject& original) {
      return engine::Instantiate(original, nullptr);
    });
    // Nullable counts parameters from 1: here 2 is the parent, and in the delayed Destroy above 1
    // is the object. A null parent makes the same engine call as the form without one.
    t.StaticMethod(
        "Instantiate",
        [](const SceneObject& original, const ObjectRef& parent) {
          return engine::Instantiate(original, parent);
        },
        scripting::Nullable<2>);
    t.Method("GetInstanceID",
             [](const engine::Object& o) { return static_cast<int64_t>(o.InstanceId()); });
  });

  scripting::RegisterHostType<SceneObject>("Engine.SceneObject", [](auto& t) {
    t.template Base<engine::Object>();
    t.Factory([](const std::string& name) { return engine::Engine::Current().CreateObject(name); });
    t.Factory(
        [](const std::string& name, const ObjectRef& parent) {
          return engine::Engine::Current().CreateObject(name, parent);
        },
        scripting::Nullable<2>);
    t.StaticMethod("Find",
                   [](const std::string& name) { return engine::Engine::Current().Find(name); });
    // active and activeSelf read the same flag, but only active can be assigned.
    t.Property("active", &SceneObject::ActiveSelf, &SceneObject::SetActive);
    t.Property("activeSelf", &SceneObject::ActiveSelf);
    t.Method("SetActive", &SceneObject::SetActive);
    t.Property("transform", [](SceneObject& o) { return TransformOf(o); });
    t.Property("activeInHierarchy", &SceneObject::ActiveInHierarchy);
    t.Property("parent", &SceneObject::ParentRef, &SceneObject::SetParent, scripting::Nullable<1>);
    t.Property("childCount",
               [](const SceneObject& o) { return static_cast<int64_t>(o.Children().size()); });
    t.Method("GetChild", [](const SceneObject& o, int64_t index) {
      const auto& children = o.Children();
      // Indexes start at 0: with 3 children, 0 to 2 pass, while -1 and 3 throw. The size is cast
      // to signed so that the comparison stays signed, and the index becomes size_t only after the
      // check, since a negative one would turn into a huge position.
      if (index < 0 || index >= static_cast<int64_t>(children.size()))
        throw std::out_of_range("GetChild: no child " + std::to_string(index) + " (" +
                                std::to_string(children.size()) + " children)");
      return children[static_cast<size_t>(index)];
    });
    t.Method("FindChild", &SceneObject::FindChild);
    t.Property("localPosition", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition);
    t.Property(
        "layer", [](const SceneObject& o) { return engine::LayerOf(o); },
        [](SceneObject& o, int layer) { engine::SetLayer(o, layer); });
    t.Method("AddComponent", &AddComponentOfType);
    t.Method("GetComponent", &GetComponentOfType);
    t.Method("GetComponents", &GetComponentsOfType);
    // The short form leaves out inactive objects, including the one it is called on: on an
    // inactive object it finds nothing, even when that object itself has the component.
    t.Method("GetComponentInChildren",
             [](const SceneObject& o, ComponentType type) { return InChildren(o, type, false); });
    t.Method("GetComponentInChildren",
             [](const SceneObject& o, ComponentType type, bool include_inactive) {
               return InChildren(o, type, include_inactive);
             });
    t.Method("GetComponentInParent", &InParent);
  });

  // Component, Behaviour and Collider are registered as Refused and serve here as bases for other
  // types; SphereCollider is registered as Allowed.
  RegisterComponentType<engine::Component>("Engine.Component", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Object>();
    t.Property("sceneObject", &engine::Component::OwnerRef);
    t.Property("transform", [](const engine::Component& c) { return TransformOf(c.Owner()); });
    t.Method("GetComponent", [](const engine::Component& c, ComponentType type) {
      return GetComponentOfType(c.Owner(), type);
    });
  });
  RegisterComponentType<engine::Behaviour>("Engine.Behaviour", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Component>();
    t.Property("enabled", &engine::Behaviour::Enabled, &engine::Behaviour::SetEnabled);
    t.Property("isActiveAndEnabled", &engine::Behaviour::IsActiveAndEnabled);
  });
}

void RegisterPhysics() {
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
  // Turns the engine's success flag and output parameter into one optional, so a miss comes back
  // empty and an unfilled hit is never returned.
  auto cast = [](const engine::Ray& ray, float max_distance, int64_t mask) -> Hit {
    engine::RayHit hit;
    // The mask is cut to its low 32 bits before narrowing. In 64 bits ~(1 << 2) is -5, or
    // 0xFFFFFFFFFFFFFFFB; the cut leaves 0xFFFFFFFB, which is every bit but bit 2.
    if (!engine::Raycast(engine::Engine::Current(), ray, hit, max_distance,
                         static_cast<uint32_t>(mask & 0xFFFFFFFF)))
      return std::nullopt;
    return hit;
  };
  // cast is captured by copy, here and in the overloads, because Lua calls them after
  // RegisterPhysics has returned, when a reference to the local would dangle.
  scripting::RegisterStaticClass("Engine.Physics", [cast](scripting::StaticClassBuilder& t) {
    // The shorter overloads fill in what Lua left out, an unlimited distance and the default
    // layers, and go through the same cast as the full form, so the mask and miss handling stay in
    // one place.
    t.StaticMethod("Raycast", [cast](const engine::Ray& ray) {
      return cast(ray, engine::kUnlimitedDistance, engine::kDefaultRaycastLayers);
    });
    t.StaticMethod("Raycast", [cast](const engine::Ray& ray, float max_distance) {
      return cast(ray, max_distance, engine::kDefaultRaycastLayers);
    });
    t.StaticMethod("Raycast", cast);
    t.StaticProperty("queriesHitTriggers", &engine::QueriesHitTriggers,
                     &engine::SetQueriesHitTriggers);
    // The two masks are widened to int64_t, the type cast takes for its mask, so Lua can pass them
    // straight to Raycast.
    t.Constant("AllLayers", static_cast<int64_t>(engine::kAllLayers));
    t.Constant("DefaultRaycastLayers", static_cast<int64_t>(engine::kDefaultRaycastLayers));
    t.Constant("IgnoreRaycastLayer", engine::kIgnoreRaycastLayer);
  });
}

}  // namespace

void RegisterEngineLuaTypes() {
  // Comes before RegisterPhysics because Collider names Component, registered here, as its base.
  RegisterSceneObjects();
  RegisterPhysics();
  RegisterEngineCoreLuaTypes();
  RegisterEngineLoadingLuaTypes();
}

}  // namespace luabridge
