#pragma once
// A material: what a renderer draws its mesh with. The engine draws nothing by
// itself, so a material is only a name, a main texture and a tint that the
// components which build meshes pass along.

#include <string>
#include <utility>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {

class Material : public Object {
 public:
  explicit Material(std::string name, Ref<Texture> main_texture = nullptr)
      : main_texture_(std::move(main_texture)) {
    SetName(std::move(name));
  }

  const Ref<Texture>& MainTexture() const { return main_texture_; }
  void SetMainTexture(Ref<Texture> texture) { main_texture_ = std::move(texture); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

 private:
  Ref<Texture> main_texture_;
  Color color_{1, 1, 1, 1};
};

}  // namespace engine
