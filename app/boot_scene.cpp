#include "app/boot_scene.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "app/boot_console.h"
#include "assets/assets_lua.h"
#include "assets/folder_asset_delivery.h"
#include "assets/scrambling_key.h"
#include "assets/streaming_files.h"
#include "board/board_lua.h"
#include "boot/boot_lua.h"
#include "boot/boot_screen_scene.h"
#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "engine/engine.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/io/whole_file.h"
#include "engine/ui/graphic_raycaster.h"
#include "host/build_config.h"
#include "host/host_lua.h"
#include "host/log_viewer.h"
#include "host/lua_manager.h"
#include "host/scene_files.h"
#include "library/library_lua.h"
#include "luabridge/component_types.h"
#include "luabridge/luabridge_lua.h"
#include "net/net_lua.h"
#include "net/network_client_object.h"
#include "packages/packages_lua.h"
#include "platform/platform_lua.h"
#include "platform/platform_objects.h"
#include "skeleton/skeleton_lua.h"
#include "tween/tween_lua.h"
#include "ui/ui_lua.h"

namespace app {
void RegisterLuaTypes() {
  host::RegisterLuaTypes();
  boot::RegisterLuaTypes();
  luabridge::RegisterLuaTypes();
  Tavik::Net::RegisterLuaTypes();
  assets::RegisterLuaTypes();
  ui::RegisterLuaTypes();
  board::RegisterLuaTypes();
  platform::RegisterLuaTypes();
  skeleton::RegisterLuaTypes();
  ui::RegisterSkeletonMeshLuaTypes();
  library::RegisterLuaTypes();
  packages::RegisterLuaTypes();
  tweening::RegisterLuaTypes();
}

namespace {

// Steps of the Lua manager's creation and shutdown owned by other subsystems:
// the code updater, the boot view, the streaming-files reader.
void InstallLuaManagerHooks() {
  host::LuaManager::Hooks hooks;
  hooks.add_code_updater = [](engine::SceneObject& lua_manager) {
    lua_manager.AddComponent<boot::CodeUpdater>();
  };
  hooks.add_boot_view = [](engine::SceneObject& canvas) { canvas.AddComponent<boot::InitView>(); };
  hooks.init_streaming_reader = &assets::InitStreamingReader;
  host::LuaManager::SetHooks(std::move(hooks));
}

// Scene objects of the other subsystems ("Network Client", "Channel Manager",
// "Notification Manager", ...). They are created before "Lua Manager", whose
// creation step runs the moment its component is added.
// The platform objects come first: the Lua manager's creation step asks for
// device information.
void AddSubsystemObjects(engine::Engine& engine) {
  platform::AddPlatformObjects(engine);
  Tavik::Net::AddNetworkClient(
      engine, {.test_client_api_host = host::BuildConfig::Hosts().chinaTestClientApi,
               .ca_file = host::BuildConfig::CaFile()});
}

// "EventSystem" with the standalone input module. It outlives the boot scene:
// the scenes Lua builds have no other way to get input.
void AddEventSystem(engine::Engine& engine) {
  auto events = engine.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->AddComponent<engine::StandaloneInputModule>();
  engine.KeepAcrossScenes(*events);
}

}  // namespace

engine::TextAsset ReadEntryScript(const std::filesystem::path& build_folder) {
  const auto file = build_folder / "entry.lua";
  try {
    return engine::TextAsset{"entry.lua", engine::ReadExistingFile(file)};
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("the entry script: ") + e.what());
  }
}

void BuildBootScene(engine::Engine& engine, const std::filesystem::path& build_folder,
                    const std::function<void(host::LuaManager&)>& before_lua) {
  engine::TextAsset entry = ReadEntryScript(build_folder);
  assets::SetScramblingKey(
      host::BuildConfig::AssetBundleKey().value_or(assets::kDefaultScramblingKey));
  RegisterLuaTypes();
  InstallLuaManagerHooks();
  // Scenes the game loads by name are the scene files shipped with its code.
  host::FindScenesInSceneFiles(engine);
  // The install-time asset packs ship in the build folder.
  assets::SetAssetDeliveryClient(
      std::make_shared<assets::FolderAssetDelivery>(build_folder / "assetpacks"));

  // The boot screen's tree, a scene file shipped inside the shell; its
  // graphics are found under the pointer (its canvas has a raycaster).
  boot::BuildBootScreen(engine);
  AddEventSystem(engine);
  // The boot screen's phases, downloads and windows, on the runner's output.
  engine.CreateObject(BootConsole::kObjectName)
      ->AddComponent<BootConsole>(std::cout, ::isatty(STDOUT_FILENO) == 1);
  engine.CreateObject("Reporter")->AddComponent<host::LogViewer>();
  AddSubsystemObjects(engine);
  // Its creation step adds the code updater and the boot screen; the entry
  // script runs when the update ends (the boot screen's EnterPreload).
  auto manager =
      engine.CreateObject(host::LuaManager::kObjectName)->AddComponent<host::LuaManager>(entry);
  if (before_lua) before_lua(*manager);
}

}  // namespace app
