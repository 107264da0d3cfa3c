#pragma once
// The boot scene: the scene objects the shell starts from. Every subsystem that
// needs an object in the boot scene adds it here.

#include <filesystem>

#include "engine/engine.h"

namespace app {

void BuildBootScene(engine::Engine& engine, const std::filesystem::path& build_folder);

}  // namespace app
