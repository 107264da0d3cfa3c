#pragma once
// The skeletal-animation runtime under CS.Skeletal: Animation, SkeletonData,
// SkeletonDataAsset (Load(name) from the build resources), Bone, Slot,
// Skeleton, AnimationStateData, TrackEntry, AnimationState, MeshGenerator, and
// the components SkeletonRenderer and SkeletonAnimation. Register once at
// start-up, before the Lua environment is created, handing over the Lua
// bridge's registry of component kinds so that Lua can add the two
// components (obj:AddComponent(CS.Skeletal.SkeletonAnimation)):
//
//   skeleton::RegisterLuaTypes(luabridge::AddComponentKind);

#include "scripting/component_kind.h"

namespace skeleton {

void RegisterLuaTypes(scripting::ComponentKindSink add_component_kind);

}  // namespace skeleton
