/*
 * Keeps the table of scenes that can be loaded (build_) and the list of those loaded now
 * (loaded_), tied together by build index. A load takes a new handle, records the scene, runs its
 * builder and notes which root objects appeared meanwhile. OwnerOf and RootsOf answer from those
 * notes, with the active scene owning the roots no load noted. The asynchronous path checks the
 * request at once and runs the same LoadScene from a later Step. Callers get handles, so a scene
 * that a single load has replaced is simply no longer found.
 */
#include "engine/scene_directory.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"

namespace engine {
namespace {

// A load that waits for a frame step, and for scene activation to be allowed.
class SceneLoadOperation : public AsyncOperation {
 public:
  SceneLoadOperation(SceneDirectory& directory, int build_index, SceneLoadMode mode)
      : directory_(&directory), build_index_(build_index), mode_(mode) {}

 protected:
  // Returning false while activation is held back keeps the operation waiting; the whole load then
  // happens inside the one step that returns true.
  bool Step() override {
    SetProgress(kActivationProgress);
    if (!AllowSceneActivation()) return false;
    directory_->LoadScene(build_index_, mode_);
    return true;
  }

 private:
  SceneDirectory* directory_;  // the engine's, which outlives its queue's jobs
  int build_index_;
  SceneLoadMode mode_;
};

// Compares roots by identity, not by name. The result is weak, so the record does not keep
// destroyed roots alive.
std::vector<std::weak_ptr<SceneObject>> NewRoots(const std::vector<Ref<SceneObject>>& before,
                                                 const std::vector<Ref<SceneObject>>& after) {
  std::vector<std::weak_ptr<SceneObject>> made;
  for (auto& root : after)
    if (std::find(before.begin(), before.end(), root) == before.end()) made.push_back(root);
  return made;
}

}  // namespace

// Index 0 is the scene the app builds itself, counted as loaded and active from the start, and
// index 1 has no builder. The first scene added after them therefore gets index 2.
SceneDirectory::SceneDirectory(Engine& engine) : engine_(engine) {
  build_.push_back({std::string(kFirstSceneName), nullptr});
  build_.push_back({std::string(kEmptySceneName), nullptr});
  active_ = next_handle_++;
  loaded_.push_back({active_, 0, {}});
}

int SceneDirectory::AddScene(const std::string& name, Builder builder) {
  if (name.empty()) throw std::invalid_argument("a scene needs a name");
  if (IndexOf(name) >= 0)
    throw std::invalid_argument("the scene \"" + name + "\" is already added");
  build_.push_back({name, std::move(builder)});
  return static_cast<int>(build_.size()) - 1;
}

int SceneDirectory::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneDirectory::RequireLoadable(int build_index) const {
  if (build_index < 0 || build_index >= BuildSceneCount())
    throw std::invalid_argument("no scene has the build index " + std::to_string(build_index));
  if (build_index == 0)
    throw std::invalid_argument("the scene \"" + build_[0].name +
                                "\" is built by the app and cannot be loaded");
}

void SceneDirectory::SetSceneFinder(Finder finder) {
  finder_ = std::move(finder);
}

// A scene the finder supplies is added to build_, so later loads of the name find it without
// asking again.
int SceneDirectory::IndexOrFound(const std::string& name) {
  const int index = IndexOf(name);
  if (index >= 0 || !finder_ || name.empty()) return index;
  Builder builder = finder_(name);
  return builder ? AddScene(name, std::move(builder)) : -1;
}

Scene SceneDirectory::LoadScene(const std::string& name, SceneLoadMode mode) {
  const int index = IndexOrFound(name);
  if (index < 0) throw std::invalid_argument("no scene is named \"" + name + "\"");
  return LoadScene(index, mode);
}

Scene SceneDirectory::LoadScene(int build_index, SceneLoadMode mode) {
  RequireLoadable(build_index);
  // Copied: the builder may add scenes.
  const Builder builder = build_[static_cast<size_t>(build_index)].builder;
  const uint64_t handle = next_handle_++;
  // Finds its entry by handle after the builder ran, since a builder that loads scenes itself can
  // move or clear the entries of loaded_. It captures locals by reference, so it must run before
  // LoadScene returns.
  auto build = [&](Engine& engine) {
    const auto before = engine.RootObjects();
    if (builder) builder(engine);
    for (auto& loaded : loaded_)
      if (loaded.handle == handle) loaded.roots = NewRoots(before, engine.RootObjects());
  };
  // loaded_ and active_ change before the builder runs, so code it calls already sees the new
  // scene as the active one. An additive load leaves active_ alone.
  if (mode == SceneLoadMode::Single) {
    loaded_.clear();
    loaded_.push_back({handle, build_index, {}});
    active_ = handle;
    engine_.LoadScene(build);
  } else {
    loaded_.push_back({handle, build_index, {}});
    build(engine_);
  }
  const Scene scene{handle};
  scene_loaded_.Invoke(scene, mode);
  return scene;
}

Ref<AsyncOperation> SceneDirectory::LoadSceneAsync(const std::string& name, SceneLoadMode mode) {
  const int index = IndexOrFound(name);
  if (index < 0) throw std::invalid_argument("no scene is named \"" + name + "\"");
  // Checked here so that a scene that cannot be loaded throws to the caller now, not out of a
  // later Step.
  RequireLoadable(index);
  auto operation = std::make_shared<SceneLoadOperation>(*this, index, mode);
  AsyncOperation::Start(operation, engine_);
  return operation;
}

Scene SceneDirectory::LoadedAt(int index) const {
  if (index < 0 || index >= LoadedCount())
    throw std::out_of_range("no loaded scene " + std::to_string(index) + " (" +
                            std::to_string(LoadedCount()) + " loaded)");
  return {loaded_[static_cast<size_t>(index)].handle};
}

Scene SceneDirectory::LoadedByName(const std::string& name) const {
  for (auto& loaded : loaded_)
    if (build_[static_cast<size_t>(loaded.build_index)].name == name) return {loaded.handle};
  return {};
}

const SceneDirectory::Loaded* SceneDirectory::Find(uint64_t handle) const {
  for (auto& loaded : loaded_)
    if (loaded.handle == handle) return &loaded;
  return nullptr;
}

std::string SceneDirectory::NameOf(Scene scene) const {
  const Loaded* loaded = Find(scene.handle);
  return loaded ? build_[static_cast<size_t>(loaded->build_index)].name : "";
}

int SceneDirectory::BuildIndexOf(Scene scene) const {
  const Loaded* loaded = Find(scene.handle);
  return loaded ? loaded->build_index : -1;
}

uint64_t SceneDirectory::OwnerOf(const SceneObject& root) const {
  if (root.KeptAcrossScenes()) return 0;
  for (auto& loaded : loaded_)
    for (auto& weak : loaded.roots)
      if (weak.lock().get() == &root) return loaded.handle;
  // Roots no load recorded, such as those the app builds for the first scene, count as the active
  // scene's.
  return active_;
}

std::vector<Ref<SceneObject>> SceneDirectory::RootsOf(Scene scene) const {
  std::vector<Ref<SceneObject>> roots;
  if (!IsValid(scene)) return roots;
  for (auto& root : engine_.RootObjects())
    if (root->InScene() && OwnerOf(*root) == scene.handle) roots.push_back(root);
  return roots;
}

}  // namespace engine
