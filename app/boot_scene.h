#pragma once
// The boot scene: the scene objects the shell starts from, and the start-up
// wiring every subsystem adds itself to (its Lua types, its steps in the Lua
// manager's creation and shutdown, its scene objects). boot_scene.cpp is the
// one place where those lines go.

#include <filesystem>
#include <functional>

#include "engine/assets/resources.h"

namespace engine {
class Engine;
}

namespace host {
class LuaManager;
}

namespace app {

// Every subsystem's Lua types; all must be registered before the Lua
// environment is created (the Lua manager's creation step). Registering
// twice changes nothing.
void RegisterLuaTypes();

// build_folder/entry.lua as the entry script asset (named "entry.lua").
// Throws std::runtime_error when the file is missing or unreadable.
engine::TextAsset ReadEntryScript(const std::filesystem::path& build_folder);

// Registers every subsystem's Lua types, installs the Lua manager's hooks and
// creates the boot scene: "Canvas" (a screen-space canvas scaled to 720 x
// 1280 by height, with a graphic raycaster), "EventSystem" (with the standalone input module, kept
// across scenes), "Reporter" (the log viewer), the other
// subsystems' objects, then "Lua Manager" with its LuaManager, whose creation
// step runs at once and adds the code updater and the boot screen. Lua starts
// when the boot screen has faded in and the code update has ended. before_lua,
// when set, gets the manager before any Lua code runs.
void BuildBootScene(engine::Engine& engine, const std::filesystem::path& build_folder,
                    const std::function<void(host::LuaManager&)>& before_lua = {});

}  // namespace app
