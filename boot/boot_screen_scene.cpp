/*
 * Turns the embedded scene text into live objects: the text is parsed once and kept, and each call
 * builds a new tree from it and returns the first object built.
 */
#include "boot/boot_screen_scene.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/scene_data/scene_assets.h"
#include "engine/scene_data/scene_file.h"

namespace boot {

namespace {
constexpr const char* kSource = "boot/boot_screen.scene.json";
}  // namespace

engine::Ref<engine::SceneObject> BuildBootScreen(engine::Engine& engine) {
  try {
    // If parsing throws, the static stays uninitialised and the next call parses again.
    static const engine::SceneFile file = engine::ParseSceneFile(BootScreenSceneText(), kSource);
    return engine::BuildSceneObjects(engine, file, nullptr, engine::ResourceAssets(engine)).front();
  } catch (const engine::SceneDataError& e) {
    throw std::runtime_error(e.Line(kSource));
  }
}

}  // namespace boot
