#pragma once
// A material: what a renderer draws its mesh with. The engine draws nothing by
// itself, so a material holds what a drawing would use — a shader, a main
// texture and tint, named numbers, colours and textures, a draw queue — for
// the components which build meshes and for Lua to read back.

#include <map>
#include <string>
#include <utility>

#include "engine/assets/texture.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/shader.h"

namespace engine {

class Material : public Object {
 public:
  explicit Material(std::string name, Ref<Texture> main_texture = nullptr)
      : main_texture_(std::move(main_texture)) {
    SetName(std::move(name));
  }
  // Named after the shader; throws std::invalid_argument for a null shader.
  explicit Material(Ref<Shader> shader);
  // A new material with the same settings and name.
  Ref<Material> Copy() const;

  const Ref<Texture>& MainTexture() const { return main_texture_; }
  void SetMainTexture(Ref<Texture> texture) { main_texture_ = std::move(texture); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // Null when none was given.
  const Ref<Shader>& GetShader() const { return shader_; }
  void SetShader(Ref<Shader> shader) { shader_ = std::move(shader); }
  // The queue set on the material, otherwise its shader's (opaque without one).
  int RenderQueue() const;
  // -1 goes back to the shader's queue.
  void SetRenderQueue(int queue) { render_queue_ = queue; }

  // Named values; a name never set reads as 0, clear black, or null.
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  Color GetNamedColor(const std::string& name) const;
  void SetNamedColor(const std::string& name, Color value) { colors_[name] = value; }
  Ref<Texture> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, Ref<Texture> texture) {
    textures_[name] = std::move(texture);
  }
  bool HasProperty(const std::string& name) const {
    return floats_.contains(name) || colors_.contains(name) || textures_.contains(name);
  }

 private:
  Ref<Texture> main_texture_;
  Color color_{1, 1, 1, 1};
  Ref<Shader> shader_;
  int render_queue_ = -1;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Ref<Texture>> textures_;

  // Lets go of the textures and the shader; the colour and values stay.
  void ReleaseContents() override;
};

}  // namespace engine
