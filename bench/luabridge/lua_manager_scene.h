#pragma once
// The scene the luabridge benchmarks start from: an engine on the virtual
// clock with a data folder of its own, "Canvas", "Reporter" and a LuaManager
// whose entry script has run.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/host_lua.h"
#include "host/lua_manager.h"
#include "luabridge/luabridge_lua.h"

namespace luabridge_bench {

struct LuaManagerScene {
  LuaManagerScene(const std::string& folder_name, const char* entry)
      : folder(std::filesystem::temp_directory_path() /
               (folder_name + "-" + std::to_string(::getpid()))) {
    engine::Log::SetConsole(false);
    host::RegisterLuaTypes();
    luabridge::RegisterLuaTypes();
    engine::EngineOptions options;
    options.persistent_data_folder = folder;
    options.clock_mode = engine::ClockMode::Virtual;
    engine = std::make_unique<engine::Engine>(options);
    engine->CreateObject("Canvas");
    engine->CreateObject("Reporter");
    manager = engine->CreateObject(host::LuaManager::kObjectName)
                  ->AddComponent<host::LuaManager>(engine::TextAsset{"entry.lua", entry});
    manager->ActiveLua();
  }
  // A derived scene lets go of its Lua references first, in its own destructor.
  ~LuaManagerScene() {
    manager.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  LuaManagerScene(const LuaManagerScene&) = delete;
  LuaManagerScene& operator=(const LuaManagerScene&) = delete;

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<host::LuaManager> manager;
};

}  // namespace luabridge_bench
