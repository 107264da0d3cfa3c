#pragma once
// Lua exposure of the engine's animation and audio types, under
// CS.Engine: Animator (states, speed, parameters), AnimatorStateInfo,
// AudioClip (Create), AudioSource (silent; timed by the engine clock).

namespace luabridge {

void RegisterEngineMediaLuaTypes();

}  // namespace luabridge
