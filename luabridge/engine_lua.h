#pragma once
// Lua exposure of the engine types that the Lua components and the physics
// query need, under CS.Engine:
//   Object          name; class-wide Destroy(object)
//   SceneObject     SceneObject(name[, parent]), class-wide Find(name); name,
//                   active, activeInHierarchy, parent, childCount, GetChild(i)
//                   (from 0), FindChild(name), localPosition, layer (0..31),
//                   AddComponent(CS.Engine.X), GetComponent(CS.Engine.X)
//   Component       sceneObject            Behaviour   enabled, isActiveAndEnabled
//   Collider        isTrigger, enabled     SphereCollider  center, radius
//   (Camera: engine_render_lua.h; BoxCollider: engine_media_lua.h)
//   Vector3         Vector3(), Vector3(x, y, z); x, y, z
//   Ray             Ray(origin, direction); origin, direction
//   RayHit          point, normal, distance, collider (read-only)
//   Physics         Raycast(ray[, maxDistance[, layerMask]]) -> RayHit or nil;
//                   queriesHitTriggers; AllLayers, DefaultRaycastLayers,
//                   IgnoreRaycastLayer
// Sphere colliders can be added from Lua; the base kinds can only be got.

namespace luabridge {

void RegisterEngineLuaTypes();

}  // namespace luabridge
