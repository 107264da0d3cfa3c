/*
 * Looks up a scene object by matching a path's names level by level, depth first. A match whose
 * children lack the rest of the path is given up and the next sibling tried.
 */
#include "app/scene_path.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace app {
namespace {

engine::Ref<engine::SceneObject> Descend(const std::vector<engine::Ref<engine::SceneObject>>& level,
                                         const std::vector<std::string>& path, size_t depth) {
  for (const auto& object : level) {
    // Skipping a destroyed object also skips everything below it.
    if (object->IsDestroyed() || object->Name() != path[depth]) continue;
    if (depth + 1 == path.size()) return object;
    if (auto found = Descend(object->Children(), path, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace

engine::Ref<engine::SceneObject> FindByScenePath(const engine::Engine& engine,
                                                 const std::vector<std::string>& path) {
  if (path.empty()) return nullptr;
  return Descend(engine.RootObjects(), path, 0);
}

}  // namespace app
