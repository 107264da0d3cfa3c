#pragma once
// The skeletal-animation runtime under CS.Skeletal: Animation, SkeletonData,
// SkeletonDataAsset (Load(name) from the build resources), Bone, Slot,
// Skeleton, AnimationStateData, TrackEntry, AnimationState, MeshGenerator, and
// the components SkeletonRenderer and SkeletonAnimation. Register once at
// start-up, before the Lua environment is created; the two components join
// the engine's component kinds, so Lua can add them
// (obj:AddComponent(CS.Skeletal.SkeletonAnimation)).

namespace skeleton {

void RegisterLuaTypes();

}  // namespace skeleton
