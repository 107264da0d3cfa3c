#pragma once
// Scene files: object trees as JSON (engine/scene_data/README.md has the
// grammar). A prefab is a file with one root object; a scene file may have
// several. Reading builds the whole tree before any of it is seen: a file
// with an error (unknown key, wrong type, dangling path, missing asset or
// Lua module) leaves nothing in the scene and throws SceneDataError.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene_data/json_settings_codec.h"
#include "engine/scene_data/scene_data_error.h"
#include "engine/scene_object.h"

namespace engine {

class Engine;

inline constexpr std::string_view kSceneFormat = "m3scene 1";

// Scene files say what they are before ".json": prefabs (one root, made with
// Instantiate) and scenes (loaded by the scene manager by name).
inline constexpr std::string_view kPrefabFileEnding = ".prefab.json";
inline constexpr std::string_view kSceneFileEnding = ".scene.json";
// The ending of a scene file's name (letter case ignored); empty for others.
std::string_view SceneFileEnding(std::string_view file_name);

// A parsed scene file, kept to be built any number of times.
struct SceneFile {
  std::string source;  // named in error lines: a file path or a bundle asset
  SceneJson json;
};

// Throws SceneDataError for a text that is not JSON or not a scene file.
SceneFile ParseSceneFile(std::string_view text, std::string source);

// Finds an asset a file names: the object, or null when there is none of
// that name and type.
using AssetLookup = std::function<Ref<Object>(const std::string& name, const std::type_info& type)>;

// Lua components in files: placed by module name. The Lua layer installs
// one; without it a file that places a Lua component is refused.
class ScriptedComponents {
 public:
  virtual ~ScriptedComponents() = default;
  // Loads the module (once); throws std::runtime_error when it cannot.
  virtual void Prepare(const std::string& module) = 0;
  // Adds the module's component to the object, once the tree is whole.
  virtual void Place(SceneObject& object, const std::string& module) = 0;
  // For the component that holds an object's Lua components: their modules,
  // each written as one entry. Nothing for other components.
  virtual std::optional<std::vector<std::string>> ModulesOf(const Component& component) const = 0;
};
void SetScriptedComponents(ScriptedComponents* scripted);
ScriptedComponents* GetScriptedComponents();

// Builds the file's objects under parent (null: at the scene root), each as
// its parent's last child, and returns the roots.
std::vector<Ref<SceneObject>> BuildSceneObjects(Engine& engine, const SceneFile& file,
                                                const Ref<SceneObject>& parent,
                                                const AssetLookup& assets);

// The trees as a scene file. Values a file cannot name (an unnamed asset, a
// reference out of the trees) are written as null, each with a warning line.
std::string WriteSceneObjects(std::span<const Ref<SceneObject>> roots);

}  // namespace engine
