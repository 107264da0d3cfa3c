#pragma once
// Lua exposure of the engine types that the Lua components and the physics
// query need, under CS.Engine:
//   Object          name; class-wide Destroy(object)
//   SceneObject     SceneObject(name[, parent]), class-wide Find(name); name,
//                   active, activeInHierarchy, parent, childCount, GetChild(i)
//                   (from 0), FindChild(name), localPosition, layer (0..31),
//                   AddComponent(CS.Engine.X), GetComponent(CS.Engine.X)
//   Component       sceneObject            Behaviour   enabled, isActiveAndEnabled

namespace luabridge {

void RegisterEngineLuaTypes();

// engine/physics/, under CS.Engine:
//   Collider        isTrigger, enabled     SphereCollider  center, radius
//   BoxCollider     center, size
//   RayHit          point, normal, distance, collider (read-only)
//   Physics         Raycast(ray[, maxDistance[, layerMask]]) -> RayHit or nil;
//                   queriesHitTriggers; AllLayers, DefaultRaycastLayers,
//                   IgnoreRaycastLayer
//   LayerMask       value; NameToLayer, LayerToName, GetMask(names)
//   Camera, CameraClearFlags
void RegisterEnginePhysicsLuaTypes();

}  // namespace luabridge
