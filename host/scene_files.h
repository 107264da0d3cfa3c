#pragma once
// Prefabs and scenes shipped with the code (host/shipped_code.h): a prefab
// by name ("ui/LevelRow" is the file ui/LevelRow.prefab.json), and the scene
// manager's scenes by name (a scene "Level" is the file Level.scene.json),
// with the names inside them looked up in the build's resources.

#include <memory>
#include <string>

#include "engine/scene_data/prefab.h"

namespace engine {
class Engine;
}

namespace host {

// Null, with a line naming it, when no prefab has the name; throws
// engine::SceneDataError for a file that is not a prefab.
std::shared_ptr<engine::Prefab> LoadPrefab(const std::string& name);

// Scenes not added by the app are then found as scene files when loaded by
// name. A file that cannot be read is refused at the load call; one whose
// tree cannot be built leaves the scene empty, with the error line logged.
void FindScenesInSceneFiles(engine::Engine& engine);

}  // namespace host
