#pragma once
// Shaders by name. The headless engine compiles and runs no shader: a shader
// is a name and the draw queue it puts its materials in, kept in one
// process-wide registry so that looking a name up twice gives the same shader.

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

class Shader : public Object {
 public:
  // Draw queues: opaque geometry first, then what blends over it.
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Shader(std::string name, int render_queue);

  // The registered shader of that name; null when there is none. The
  // registry starts with "Default", "Unlit/Color", "Unlit/Texture" (opaque)
  // and "Sprite", "Particle", "UI" (transparent).
  static Ref<Shader> Find(std::string_view name);
  // Registers a shader under its name, or returns the one already there.
  // Throws std::invalid_argument for an empty name.
  static Ref<Shader> Add(std::string name, int render_queue = kOpaqueQueue);
  static std::vector<std::string> Names();

  int RenderQueue() const { return render_queue_; }

 private:
  int render_queue_;
};

}  // namespace engine
