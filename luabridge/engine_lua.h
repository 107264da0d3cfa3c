#pragma once
// Lua exposure of the engine types that the Lua components and the physics
// query need, under CS.Engine:
//   Object          name; class-wide Destroy(object): an asset (any object but
//                   a scene object or a component) is released, and then only
//                   name, IsNull and the other Object members take it
//                   (DestroyedWhen); anything else is a Lua error
//   SceneObject     SceneObject(name[, parent]), class-wide Find(name); name,
//                   active, activeInHierarchy, parent, childCount, GetChild(i)
//                   (from 0), FindChild(name), localPosition, layer (0..31),
//                   AddComponent(CS.Engine.X), GetComponent(CS.Engine.X)
//   Component       sceneObject            Behaviour   enabled, isActiveAndEnabled
//   Collider        isTrigger, enabled     SphereCollider  center, radius
//   (Camera: engine_render_lua.h; BoxCollider: engine_media_lua.h)
//   RayHit          point, normal, distance, collider (read-only)
//   Physics         Raycast(ray[, maxDistance[, layerMask]]) -> RayHit or nil;
//                   queriesHitTriggers; AllLayers, DefaultRaycastLayers,
//                   IgnoreRaycastLayer
//   Collider        isTrigger, enabled     SphereCollider  center, radius
//   (Camera: engine_render_lua.h; BoxCollider: engine_media_lua.h)

namespace luabridge {

void RegisterEngineLuaTypes();

}  // namespace luabridge
