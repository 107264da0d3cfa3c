/*
 * Keeps the shader registry, which is filled with the built-in names on first use. Find and Add
 * both go through it, so callers asking for one name share one shader object.
 */
#include "engine/render/shader.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The transparent comparator std::less<> lets Find search by string_view without building a
// string.
std::map<std::string, Ref<Shader>, std::less<>>& Registry() {
  static std::map<std::string, Ref<Shader>, std::less<>> shaders = [] {
    std::map<std::string, Ref<Shader>, std::less<>> built_in;
    for (const char* name : {"Default", "Unlit/Color", "Unlit/Texture"})
      built_in.emplace(name, std::make_shared<Shader>(name, Shader::kOpaqueQueue));
    for (const char* name : {"Sprite", "Particle", "UI"})
      built_in.emplace(name, std::make_shared<Shader>(name, Shader::kTransparentQueue));
    return built_in;
  }();
  return shaders;
}

}  // namespace

Shader::Shader(std::string name, int render_queue) : render_queue_(render_queue) {
  SetName(std::move(name));
}

Ref<Shader> Shader::Find(std::string_view name) {
  auto& shaders = Registry();
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second;
}

Ref<Shader> Shader::Add(std::string name, int render_queue) {
  if (name.empty()) throw std::invalid_argument("a shader needs a name");
  // The existing shader wins and the queue passed in is ignored: adding "UI" with the opaque queue
  // still returns the transparent one.
  if (auto existing = Find(name)) return existing;
  auto shader = std::make_shared<Shader>(name, render_queue);
  Registry().emplace(std::move(name), shader);
  return shader;
}

std::vector<std::string> Shader::Names() {
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted.
  for (auto& [name, shader] : Registry()) names.push_back(name);
  return names;
}

}  // namespace engine
