#pragma once
// Lua exposure of the engine's rendering types, under CS.Engine:
//   Bounds, Matrix4x4 (values)
//   Shader (Find), Material, RenderTexture
//   SpriteAtlas, SpriteRenderer, SpriteMask, SpriteDrawMode
//   Renderer, MeshRenderer, MeshCombineInstance (Mesh is engine/ui's)
//   ParticleSystem with its settings objects (main, emission,
//   colorOverLifetime), Particle, ParticleSystemRenderer, ParticleRenderMode
//   ColorGradient, ColorKey, AlphaKey, GradientMode
// Nothing here draws: engine/render/README.md says what each keeps or simulates.

namespace luabridge {

void RegisterEngineRenderLuaTypes();

}  // namespace luabridge
