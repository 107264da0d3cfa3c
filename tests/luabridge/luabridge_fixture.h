#pragma once
// The boot scene with a running Lua manager whose entry script defines
// CreateLuaComponent, for tests of Lua components and the Lua surface.
//
// The entry script gives Lua:
//   Note(text)                  appends to the C++ journal
//   NotingClass(tag, keys...)   a class table whose functions note "tag:Key"
//                               (or "<self.tag>:Key" once a behaviour has one)
//   CreateLuaComponent(obj, c)  a behaviour inheriting from c through __index

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/host_lua.h"
#include "host/lua_manager.h"
#include "luabridge/lua_behaviour_manager.h"
#include "luabridge/luabridge_lua.h"
#include "scripting/scripting.h"
#include "tests/support/temp_engine.h"

namespace luabridge_test {

using Journal = std::vector<std::string>;

inline Journal& TheJournal() {
  static Journal journal;
  return journal;
}

inline void RegisterTestTypes() {
  scripting::RegisterStaticClass("LuaBridgeTest.Journal", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Add", [](std::string text) { TheJournal().push_back(std::move(text)); });
  });
}

inline constexpr const char* kLuaHelpers = R"(
  Note = CS.LuaBridgeTest.Journal.Add
  function NotingClass(tag, ...)
    local class = {}
    for _, key in ipairs({...}) do
      class[key] = function(self) Note((rawget(self, "tag") or tag) .. ":" .. key) end
    end
    return class
  end
)";

inline constexpr const char* kCreateLuaComponent = R"(
  function CreateLuaComponent(sceneObject, class)
    return setmetatable({sceneObject = sceneObject}, {__index = class})
  end
)";

class LuaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    TheJournal().clear();
    host::BuildConfig::ResetToDefaults();
    host::RegisterLuaTypes();
    luabridge::RegisterLuaTypes();
    RegisterTestTypes();
    engine_.Restart();
  }
  void TearDown() override {
    engine_.Reset();
    host::BuildConfig::ResetToDefaults();
  }

  // "Canvas", "Reporter", then "Lua Manager", whose entry script has run.
  std::shared_ptr<host::LuaManager> Boot(const std::string& entry = kCreateLuaComponent) {
    engine_->CreateObject("Canvas");
    engine_->CreateObject("Reporter");
    lua_manager_ = engine_->CreateObject(host::LuaManager::kObjectName)
                       ->AddComponent<host::LuaManager>(
                           engine::TextAsset{"entry.lua", std::string(kLuaHelpers) + entry});
    lua_manager_->ActiveLua();
    return lua_manager_;
  }
  scripting::LuaEnvironment& Env() { return *lua_manager_->LuaEnvironment(); }
  void Lua(const std::string& chunk) { Env().DoString(chunk, "test"); }
  // tostring of the value a Lua expression gives.
  std::string Eval(const std::string& expression) {
    Lua("__eval = tostring(" + expression + ")");
    return Env().GetGlobal<std::string>("__eval");
  }
  // The message of the error a Lua chunk raises; "" when it raises none.
  std::string ErrorOf(const std::string& chunk) {
    Lua("local ok, e = pcall(function() " + chunk + " end); __error = ok and '' or tostring(e)");
    return Env().GetGlobal<std::string>("__error");
  }
  std::shared_ptr<luabridge::LuaBehaviourManager> ManagerOf(const std::string& object_name) {
    auto object = engine_->Find(object_name);
    return object ? object->GetComponent<luabridge::LuaBehaviourManager>() : nullptr;
  }
  Journal TakeJournal() { return std::exchange(TheJournal(), {}); }

  testsupport::TempEngine engine_{std::nullopt};
  std::shared_ptr<host::LuaManager> lua_manager_;
};

}  // namespace luabridge_test
