#pragma once
// Scene objects named by a path from a root down ("Canvas/Content/Logo").

#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

// The object at the path: a root of the current scene named path[0], then a
// child of each by the next name. Inactive objects are found too. Where
// siblings share a name, the first under which the rest of the path exists
// wins. Null when there is none.
engine::Ref<engine::SceneObject> FindByScenePath(const engine::Engine& engine,
                                                 const std::vector<std::string>& path);

}  // namespace app
