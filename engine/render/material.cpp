#include "engine/render/material.h"

#include <stdexcept>

namespace engine {

Material::Material(Ref<Shader> shader) : shader_(std::move(shader)) {
  if (!shader_) throw std::invalid_argument("a material needs a shader");
  SetName(shader_->Name());
}

Ref<Material> Material::Copy() const {
  auto copy = std::make_shared<Material>(Name(), main_texture_);
  copy->color_ = color_;
  copy->shader_ = shader_;
  copy->render_queue_ = render_queue_;
  copy->floats_ = floats_;
  copy->colors_ = colors_;
  copy->textures_ = textures_;
  return copy;
}

int Material::RenderQueue() const {
  if (render_queue_ >= 0) return render_queue_;
  return shader_ ? shader_->RenderQueue() : Shader::kOpaqueQueue;
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

Color Material::GetNamedColor(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

Ref<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::ReleaseContents() {
  main_texture_.reset();
  shader_.reset();
  textures_.clear();
}

}  // namespace engine
