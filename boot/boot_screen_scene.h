#pragma once
// The boot screen's tree as data: a scene file shipped inside the shell
// (boot/boot_screen.scene.json, embedded at build time), with the elements
// InitView finds by name (boot_screen_elements.h) under a root "Canvas":
// both canvas groups transparent, "Loading Slider" hidden, "Confirm Button"
// shown, the canvas scaled to 720 by 1280 matching the height.

#include <string_view>

#include "engine/scene_object.h"

namespace engine {
class Engine;
}

namespace boot {

// The scene file's text.
std::string_view BootScreenSceneText();

// Builds the tree at the scene root and returns its "Canvas". The component
// kinds must be registered by name (the Lua types' registration does it);
// throws std::runtime_error with the file's error line otherwise.
engine::Ref<engine::SceneObject> BuildBootScreen(engine::Engine& engine);

}  // namespace boot
