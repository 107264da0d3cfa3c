#pragma once
// Lua exposure of the engine's animation, audio and physics-shape types, under
// CS.Engine: Animator (states, speed, parameters), AnimatorStateInfo,
// AudioClip (Create), AudioSource (silent; timed by the engine clock),
// BoxCollider.

namespace luabridge {

void RegisterEngineMediaLuaTypes();

}  // namespace luabridge
