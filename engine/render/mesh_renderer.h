#pragma once
// A renderer of a mesh outside the UI. The engine has no world-space drawing;
// a mesh renderer tells the components on its object which material their
// meshes are meant for.

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  M3_SCENE_SETTINGS(MeshRenderer)

 public:
  template <class V>
  static void Settings(V& v) {
    Renderer::Settings(v);
  }
};

}  // namespace engine
