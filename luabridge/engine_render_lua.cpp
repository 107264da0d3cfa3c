/*
 * Binds render textures, materials, sprites, meshes, gradients and particle systems to Lua under
 * Engine names. The public function runs five helpers, which register related types through
 * callbacks that list their members. Optional Lua arguments arrive as std::optional and get their
 * defaults in the lambdas here, before the engine call. Where a write has to be checked or
 * narrowed, a lambda or CheckedField stands between Lua and the field. Components are registered
 * with a rule on whether Lua may add them, while host and value types go straight to the scripting
 * layer.
 */
#include "luabridge/engine_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/bounds.h"
#include "engine/engine.h"
#include "engine/physics/camera.h"
#include "engine/render/color_gradient.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_combine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Color;
using engine::Ref;
using engine::Vector3;

void RegisterRenderTexturesAndMaterials() {
  using engine::RenderTexture;
  using engine::Texture;
  scripting::RegisterHostType<RenderTexture>("Engine.RenderTexture", [](auto& t) {
    t.template Base<Texture>();
    // An omitted depth becomes 0, so RenderTexture(256, 128) is built just like RenderTexture(256,
    // 128, 0). GetTemporary below applies the same default, so change both together.
    t.Factory([](int width, int height, std::optional<int> depth) {
      return std::make_shared<RenderTexture>(width, height, depth.value_or(0));
    });
    t.Property("depth", &RenderTexture::Depth);
    t.Method("IsCreated", &RenderTexture::IsCreated);
    t.Method("Create", &RenderTexture::Create);
    t.Method("Release", &RenderTexture::Release);
    t.StaticMethod("GetTemporary", [](int width, int height, std::optional<int> depth) {
      return RenderTexture::GetTemporary(width, height, depth.value_or(0));
    });
    // Nullable<1> lets the first argument be nil; positions count from one and leave out the
    // object a method is called on.
    t.StaticMethod("ReleaseTemporary", &RenderTexture::ReleaseTemporary, scripting::Nullable<1>);
    t.StaticProperty("active", &RenderTexture::Active, &RenderTexture::SetActive,
                     scripting::Nullable<1>);
  });

  using engine::Shader;
  scripting::RegisterHostType<Shader>("Engine.Shader", [](auto& t) {
    t.template Base<engine::Object>();
    t.StaticMethod("Find", [](const std::string& name) { return Shader::Find(name); });
    t.Property("renderQueue", &Shader::RenderQueue);
  });

  using engine::Material;
  scripting::RegisterHostType<Material>("Engine.Material", [](auto& t) {
    t.template Base<engine::Object>();
    t.Factory([](const Ref<Shader>& shader) { return std::make_shared<Material>(shader); });
    // Chosen when the argument is a material instead of a shader; the new object comes from
    // Material::Copy, not from the constructor that takes a shader.
    t.Factory([](const Material& other) { return other.Copy(); });
    t.Property("color", &Material::GetColor, &Material::SetColor);
    t.Property("mainTexture", &Material::MainTexture, &Material::SetMainTexture,
               scripting::Nullable<1>);
    t.Property("shader", &Material::GetShader, &Material::SetShader, scripting::Nullable<1>);
    t.Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue);
    t.Method("SetFloat", &Material::SetFloat);
    t.Method("GetFloat", &Material::GetFloat);
    // Lua's SetColor and GetColor methods reach SetNamedColor and GetNamedColor. The C++ functions
    // called SetColor and GetColor back the color property above instead, so the same name means
    // different functions on the two sides.
    t.Method("SetColor", &Material::SetNamedColor);
    t.Method("GetColor", &Material::GetNamedColor);
    t.Method("SetTexture", &Material::SetTexture, scripting::Nullable<2>);
    t.Method("GetTexture", &Material::GetTexture);
    t.Method("HasProperty", &Material::HasProperty);
  });
}

void RegisterSprites() {
  using engine::Sprite;
  using engine::SpriteDrawMode;
  scripting::RegisterEnum<SpriteDrawMode>("Engine.SpriteDrawMode", EnumNamesOf(SpriteDrawMode{}));
  using engine::SpriteRenderer;
  RegisterComponentType<SpriteRenderer>("Engine.SpriteRenderer", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Renderer>();
    // Goes through GetSprite and SetSprite, while SpriteMask below exposes its sprite as a bare
    // field; both accept nil.
    t.Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite,
               scripting::Nullable<1>);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("drawMode", &SpriteRenderer::drawMode);
    t.Property("size", &SpriteRenderer::Size, &SpriteRenderer::SetSize);
  });
  using engine::SpriteMask;
  RegisterComponentType<SpriteMask>("Engine.SpriteMask", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Renderer>();
    t.Field("sprite", &SpriteMask::sprite, scripting::Nullable<1>);
    t.Property(
        "alphaCutoff", [](const SpriteMask& m) { return m.alphaCutoff; },
        &SpriteMask::SetAlphaCutoff);
  });

  using engine::SpriteAtlas;
  scripting::RegisterHostType<SpriteAtlas>("Engine.SpriteAtlas", [](auto& t) {
    t.template Base<engine::Object>();
    // A missing sprite list becomes an empty vector, so a script can create an atlas by name alone
    // and call Add afterwards.
    t.Factory([](const std::string& name, std::optional<std::vector<Ref<Sprite>>> sprites) {
      return std::make_shared<SpriteAtlas>(name, sprites.value_or(std::vector<Ref<Sprite>>{}));
    });
    t.StaticMethod("FromGrid", [](const std::string& name, const Ref<engine::Texture>& texture,
                                  int columns, int rows, std::optional<float> ppu) {
      // ppu falls back to 100 when Lua leaves it out; an explicit value, even 0, is passed on
      // unchanged because value_or only replaces a missing one.
      return SpriteAtlas::FromGrid(name, texture, columns, rows, ppu.value_or(100.f));
    });
    t.Property("spriteCount", &SpriteAtlas::SpriteCount);
    t.Method("GetSprite", &SpriteAtlas::GetSprite);
    t.Method("GetSprites", [](const SpriteAtlas& a) { return a.Sprites(); });
    t.Method("Add", &SpriteAtlas::Add);
  });
}

void RegisterRenderersAndMeshes() {
  using engine::Renderer;
  // Lua is refused when adding a bare Renderer; the sprite, mask, mesh and particle renderers take
  // their shared properties from it as their base.
  RegisterComponentType<Renderer>("Engine.Renderer", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Component>();
    t.Property("enabled", &Renderer::Enabled, &Renderer::SetEnabled);
    t.Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder);
    t.Property("sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName);
    t.Property("sharedMaterial", &Renderer::GetMaterial, &Renderer::SetMaterial,
               scripting::Nullable<1>);
    // Shares SetMaterial with sharedMaterial, so the two properties differ only when read: this
    // one calls OwnMaterial and the other GetMaterial.
    t.Property("material", &Renderer::OwnMaterial, &Renderer::SetMaterial, scripting::Nullable<1>);
    t.Property("bounds", &Renderer::WorldBounds);
  });
  RegisterComponentType<engine::MeshRenderer>("Engine.MeshRenderer", LuaAdding::Allowed,
                                              [](auto& t) { t.template Base<Renderer>(); });

  using engine::Mesh;
  scripting::RegisterHostType<Mesh>("Engine.Mesh", [](auto& t) {
    t.template Base<engine::Object>();
    t.Constructor();
    t.Property("vertices", &Mesh::Vertices, &Mesh::SetVertices);
    // Taken from the vertex list on each read, so there is no stored count to keep in step, and
    // Lua can't assign it.
    t.Property("vertexCount",
               [](const Mesh& m) { return static_cast<int64_t>(m.Vertices().size()); });
    t.Property("uv", &Mesh::UVs, &Mesh::SetUVs);
    t.Property("colors", &Mesh::Colors, &Mesh::SetColors);
    t.Property(
        "triangles", [](const Mesh& m) { return m.AllTriangles(); },
        [](Mesh& m, std::vector<int> triangles) {
          // Assigning triangles replaces the whole index list, so the mesh is first set to one
          // sub-mesh and the indices then go in without a sub-mesh argument. A mesh whose
          // subMeshCount was 3 is set to 1 by this; the SetTriangles method below makes no such
          // call and is the way to fill a single sub-mesh.
          m.SetSubMeshCount(1);
          m.SetTriangles(std::move(triangles));
        });
    t.Method("GetTriangles", &Mesh::Triangles);
    // An omitted index means sub-mesh 0. The vector is taken by value so that it can be moved into
    // the call.
    t.Method("SetTriangles", [](Mesh& m, std::vector<int> triangles, std::optional<int> sub_mesh) {
      m.SetTriangles(std::move(triangles), sub_mesh.value_or(0));
    });
    t.Property("subMeshCount", &Mesh::SubMeshCount, &Mesh::SetSubMeshCount);
    t.Method("Clear", &Mesh::Clear);
    // The bounds follow the vertices whenever they are read.
    t.Property("bounds", [](const Mesh& m) { return engine::MeshBounds(m); });
    // Callable but empty, since the bounds property calls MeshBounds on every read and leaves
    // nothing to refresh.
    t.Method("RecalculateBounds", [](Mesh&) {});
    t.Method("CombineMeshes", [](Mesh& m, const std::vector<engine::MeshCombineInstance>& instances,
                                 std::optional<bool> merge, std::optional<bool> use_matrices) {
      // Both flags default to true, and an explicit false survives because value_or only fills in
      // a missing argument. CombineMeshes(list, false) therefore runs with merge false and
      // use_matrices true.
      engine::CombineMeshes(m, instances, merge.value_or(true), use_matrices.value_or(true));
    });
  });
  using engine::MeshCombineInstance;
  scripting::RegisterValueType<MeshCombineInstance>("Engine.MeshCombineInstance", [](auto& t) {
    t.Constructor();
    t.Field("mesh", &MeshCombineInstance::mesh, scripting::Nullable<1>);
    t.Field("transform", &MeshCombineInstance::transform);
    t.Field("subMeshIndex", &MeshCombineInstance::subMeshIndex);
  });
}

void RegisterGradient() {
  using engine::AlphaKey;
  using engine::ColorGradient;
  using engine::ColorKey;
  using engine::GradientMode;
  scripting::RegisterValueType<ColorKey>("Engine.ColorKey", [](auto& t) {
    t.Constructor();
    t.template Constructor<Color, float>();
    t.Field("color", &ColorKey::color);
    t.Field("time", &ColorKey::time);
  });
  scripting::RegisterValueType<AlphaKey>("Engine.AlphaKey", [](auto& t) {
    t.Constructor();
    // Both arguments are floats, alpha first and time second, so nothing in the types catches a
    // swapped pair.
    t.template Constructor<float, float>();
    t.Field("alpha", &AlphaKey::alpha);
    t.Field("time", &AlphaKey::time);
  });
  scripting::RegisterEnum<GradientMode>("Engine.GradientMode", EnumNamesOf(GradientMode{}));
  scripting::RegisterHostType<ColorGradient>("Engine.ColorGradient", [](auto& t) {
    t.Constructor();
    t.Property("colorKeys", &ColorGradient::ColorKeys, &ColorGradient::SetColorKeys);
    t.Property("alphaKeys", &ColorGradient::AlphaKeys, &ColorGradient::SetAlphaKeys);
    t.Method("SetKeys", &ColorGradient::SetKeys);
    t.Field("mode", &ColorGradient::mode);
    t.Method("Evaluate", &ColorGradient::Evaluate);
  });
}

// A property of a particle module whose setter goes through the module's Check.
template <class M, class T>
auto CheckedField(T M::*field) {
  // Builds the setter for one field of a settings type. The change is tried on a copy, Check runs
  // on that copy with the other fields at their current values, and the copy is written back only
  // afterwards. If Check throws, the module still holds its old values: a duration of 5 stays 5
  // when the new one is turned down. The member pointer is captured by value, since the setter
  // runs after this function has returned.
  return [field](M& m, T value) {
    M next = m;
    next.*field = value;
    next.Check();
    m = next;
  };
}

void RegisterParticles() {
  using engine::ParticleMainSettings;
  scripting::RegisterHostType<ParticleMainSettings>("Engine.ParticleMainSettings", [](auto& t) {
    using M = ParticleMainSettings;
    // Pairs a direct read with a CheckedField setter under one name. The builder is captured by
    // reference because this helper is used only while the callback runs; the stored getter
    // captures its member pointer by value.
    auto checked = [&t](const char* name, auto field) {
      t.Property(
          name, [field](const M& m) { return m.*field; }, CheckedField(field));
    };
    checked("duration", &M::duration);
    // loop, startColor and playOnAwake are bound as plain fields, so assigning them doesn't go
    // through CheckedField.
    t.Field("loop", &M::loop);
    checked("startLifetime", &M::startLifetime);
    checked("startSpeed", &M::startSpeed);
    checked("startSize", &M::startSize);
    t.Field("startColor", &M::startColor);
    checked("maxParticles", &M::maxParticles);
    checked("simulationSpeed", &M::simulationSpeed);
    t.Field("playOnAwake", &M::playOnAwake);
  });
  using engine::ParticleEmissionSettings;
  scripting::RegisterHostType<ParticleEmissionSettings>(
      "Engine.ParticleEmissionSettings", [](auto& t) {
        using E = ParticleEmissionSettings;
        t.Field("enabled", &E::enabled);
        t.Property(
            "rateOverTime", [](const E& e) { return e.rateOverTime; },
            CheckedField(&E::rateOverTime));
      });
  using engine::ParticleColorOverLifetime;
  scripting::RegisterHostType<ParticleColorOverLifetime>(
      "Engine.ParticleColorOverLifetime", [](auto& t) {
        using C = ParticleColorOverLifetime;
        t.Field("enabled", &C::enabled);
        t.Property(
            "color", [](const C& c) { return c.color; },
            [](C& c, Ref<engine::ColorGradient> g) {
              // A null gradient is refused before the assignment, so the previous one stays in
              // place.
              if (!g) throw std::invalid_argument("colour over lifetime needs a gradient");
              c.color = std::move(g);
            });
      });
  using engine::Particle;
  // The members have no setters here: Lua can inspect a particle but not steer it through this
  // type.
  scripting::RegisterValueType<Particle>("Engine.Particle", [](auto& t) {
    t.ReadOnlyField("position", &Particle::position);
    t.ReadOnlyField("velocity", &Particle::velocity);
    t.ReadOnlyField("startSize", &Particle::startSize);
    t.ReadOnlyField("startColor", &Particle::startColor);
    t.ReadOnlyField("color", &Particle::color);
    t.ReadOnlyField("age", &Particle::age);
    t.ReadOnlyField("startLifetime", &Particle::startLifetime);
    t.Property("remainingLifetime", &Particle::RemainingLifetime);
  });

  using engine::ParticleSystem;
  RegisterComponentType<ParticleSystem>("Engine.ParticleSystem", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    // The component's controls forward to its simulation member, which also answers the state
    // queries and holds the settings below.
    t.Method("Play", [](ParticleSystem& p) { p.simulation.Play(); });
    t.Method("Stop", [](ParticleSystem& p) { p.simulation.Stop(); });
    t.Method("Pause", [](ParticleSystem& p) { p.simulation.Pause(); });
    t.Method("Clear", [](ParticleSystem& p) { p.simulation.Clear(); });
    t.Method("Emit", [](ParticleSystem& p, int count) { p.simulation.Emit(count); });
    t.Method("Simulate", [](ParticleSystem& p, double seconds, std::optional<bool> restart) {
      // restart defaults to true, so repeated calls such as Simulate(0.5) each ask for a restart;
      // a script that doesn't want one has to pass false.
      p.simulation.Simulate(seconds, restart.value_or(true));
    });
    t.Property("isPlaying", [](const ParticleSystem& p) { return p.simulation.IsPlaying(); });
    t.Property("isPaused", [](const ParticleSystem& p) { return p.simulation.IsPaused(); });
    t.Property("isStopped", [](const ParticleSystem& p) { return p.simulation.IsStopped(); });
    t.Property("isEmitting", [](const ParticleSystem& p) { return p.simulation.IsEmitting(); });
    t.Property("particleCount",
               [](const ParticleSystem& p) { return p.simulation.ParticleCount(); });
    t.Property("time", [](const ParticleSystem& p) { return p.simulation.Time(); });
    // main, emission and colorOverLifetime have no setter, so a script can't assign a different
    // settings object; single values go through the members registered for those types above.
    t.Property("main", [](const ParticleSystem& p) { return p.simulation.main; });
    t.Property("emission", [](const ParticleSystem& p) { return p.simulation.emission; });
    t.Property("colorOverLifetime",
               [](const ParticleSystem& p) { return p.simulation.colorOverLifetime; });
    t.Property(
        "randomSeed", [](const ParticleSystem& p) { return int64_t{p.simulation.RandomSeed()}; },
        [](ParticleSystem& p, int64_t seed) {
          // Keeps the low 32 bits: -1 becomes 4294967295 and 4294967296 becomes 0. Seeds that
          // differ by a multiple of 2^32 are therefore the same seed.
          p.simulation.SetRandomSeed(static_cast<uint32_t>(seed & 0xFFFFFFFF));
        });
    t.Method("GetParticles", [](const ParticleSystem& p) { return p.simulation.Particles(); });
  });

  using engine::ParticleRenderMode;
  scripting::RegisterEnum<ParticleRenderMode>("Engine.ParticleRenderMode",
                                              EnumNamesOf(ParticleRenderMode{}));
  using engine::ParticleSystemRenderer;
  RegisterComponentType<ParticleSystemRenderer>(
      "Engine.ParticleSystemRenderer", LuaAdding::Allowed, [](auto& t) {
        t.template Base<engine::Renderer>();
        t.Field("renderMode", &ParticleSystemRenderer::renderMode);
      });
}

}  // namespace

void RegisterEngineRenderLuaTypes() {
  RegisterRenderTexturesAndMaterials();
  RegisterSprites();
  RegisterRenderersAndMeshes();
  RegisterGradient();
  RegisterParticles();
}

}  // namespace luabridge
