#pragma once
// Named scenes on the headless engine. A scene is a builder that makes its
// objects; the directory lists the scenes by name and build index, loads
// them (Engine::LoadScene for a single load: every object not kept across
// scenes is destroyed first), tracks which loaded scene each root object
// belongs to and tells listeners of every load.
//
// Build index 0 is the first scene, "Boot", which the app builds itself; it
// cannot be loaded by name. Index 1 is "Empty", a scene with no objects of
// its own, where game code builds what it shows. Apps add further scenes.
//
// Root objects belong to the loaded scene that made them; objects made later
// belong to the active scene, and objects kept across scenes to none. All
// scenes share the engine's one hierarchy. A scene that has been unloaded is
// forgotten: its handle reads as an invalid scene. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"
#include "engine/listener_list.h"
#include "engine/scene_object.h"

namespace engine {

class Engine;

enum class SceneLoadMode { Single, Additive };

// A scene by handle; handles are never reused, 0 is no scene.
struct Scene {
  uint64_t handle = 0;
  friend bool operator==(const Scene&, const Scene&) = default;
};

class SceneDirectory {
 public:
  using Builder = std::function<void(Engine&)>;
  static constexpr std::string_view kFirstSceneName = "Boot";
  static constexpr std::string_view kEmptySceneName = "Empty";

  explicit SceneDirectory(Engine& engine);
  SceneDirectory(const SceneDirectory&) = delete;
  SceneDirectory& operator=(const SceneDirectory&) = delete;

  // Adds a scene under the next build index, which it returns; an empty
  // builder makes an empty scene. Throws std::invalid_argument for an empty
  // name or one already added.
  int AddScene(const std::string& name, Builder builder);
  int BuildSceneCount() const { return static_cast<int>(build_.size()); }

  // Scenes that were not added are asked of the finder when loaded by name
  // (scene files): it returns the scene's builder, which is then added under
  // the next build index, or an empty one when it has no such scene. It may
  // throw std::invalid_argument for a scene it has but cannot read.
  using Finder = std::function<Builder(const std::string& name)>;
  void SetSceneFinder(Finder finder);

  // Loads at once. Throws std::invalid_argument naming an unknown scene or
  // the first scene; an error of the builder propagates, with the scene
  // loaded as far as the builder got.
  Scene LoadScene(const std::string& name, SceneLoadMode mode);
  Scene LoadScene(int build_index, SceneLoadMode mode);
  // Checks the name at once and loads in a step of the returned operation,
  // from the next frame on, once scene activation is allowed.
  Ref<AsyncOperation> LoadSceneAsync(const std::string& name, SceneLoadMode mode);

  Scene ActiveScene() const { return {active_}; }
  int LoadedCount() const { return static_cast<int>(loaded_.size()); }
  // In loading order; throws std::out_of_range.
  Scene LoadedAt(int index) const;
  // The loaded scene of that name; an invalid one when none.
  Scene LoadedByName(const std::string& name) const;

  // An invalid scene has the name "", build index -1, is not loaded and has
  // no roots.
  bool IsValid(Scene scene) const { return Find(scene.handle) != nullptr; }
  std::string NameOf(Scene scene) const;
  int BuildIndexOf(Scene scene) const;
  std::vector<Ref<SceneObject>> RootsOf(Scene scene) const;

  // Called after every load with the scene and the mode. A listener's error
  // ends the notification and reaches the loader.
  ListenerList<Scene, SceneLoadMode>& SceneLoaded() { return scene_loaded_; }

 private:
  struct BuildEntry {
    std::string name;
    Builder builder;
  };
  struct Loaded {
    uint64_t handle;
    int build_index;
    std::vector<std::weak_ptr<SceneObject>> roots;  // the roots its builder made
  };
  const Loaded* Find(uint64_t handle) const;
  int IndexOf(const std::string& name) const;  // -1 when unknown
  int IndexOrFound(const std::string& name);   // asks the finder; -1 when unknown
  void RequireLoadable(int build_index) const;
  uint64_t OwnerOf(const SceneObject& root) const;

  Engine& engine_;
  std::vector<BuildEntry> build_;
  Finder finder_;
  std::vector<Loaded> loaded_;
  uint64_t active_ = 0;
  uint64_t next_handle_ = 1;
  ListenerList<Scene, SceneLoadMode> scene_loaded_;
};

}  // namespace engine
