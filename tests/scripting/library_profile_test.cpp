// The game profile of the standard libraries against the whole set.

#include <gmock/gmock.h>

#include <fstream>

#include "scripting/interrupt.h"
#include "scripting/lua_environment.h"
#include "scripting/lua_error.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"

namespace {

using scripting::LuaEnvironment;
using scripting::LuaLibraries;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::EvalLua;
using testsupport::LuaErrorOf;
using testsupport::LuaText;

// What the game profile leaves out, each as an expression naming it.
constexpr const char* kLeftOut[] = {
    "os.execute",
    "io.popen",
    "package.loadlib",
    "debug.sethook",
    "debug.getinfo",
    "debug.getlocal",
    "debug.setlocal",
    "debug.getupvalue",
    "debug.setupvalue",
    "debug.upvaluejoin",
    "debug.getmetatable",
    "debug.setmetatable",
    "debug.getregistry",
    "debug.debug",
    "require('debug').getinfo",
    "package.loaded.debug.sethook",
};

TEST(LibraryProfileTest, GameLeavesOutProcessesNativeCodeAndDebugButTraceback) {
  LuaEnvironment all;
  LuaEnvironment game(LuaLibraries::Game);
  for (const char* name : kLeftOut) {
    EXPECT_EQ(LuaText(all, name).rfind("function", 0), 0u) << name << " is in the whole set";
    EXPECT_EQ(LuaText(game, name), "nil") << name;
  }
  EXPECT_EQ(EvalLua<int>(game, "local n = 0 for _ in pairs(debug) do n = n + 1 end return n"), 1);
  EXPECT_TRUE(EvalLua<bool>(game, "require('debug') == debug"));
  EXPECT_THAT(EvalLua<std::string>(game, "debug.traceback('where')"),
              HasSubstr("where\nstack traceback:"));
  // The rest of os, io and package is there.
  EXPECT_TRUE(EvalLua<bool>(game, "type(os.time()) == 'number' and io.open ~= nil"));
  EXPECT_TRUE(EvalLua<bool>(game, "package.searchpath ~= nil and package.preload ~= nil"));
}

TEST(LibraryProfileTest, GameStillRequiresLuaModules) {
  LuaEnvironment game(LuaLibraries::Game);
  game.AddLoader([](const std::string& name) -> std::optional<std::string> {
    if (name != "greeting") return std::nullopt;
    return "return {text = 'hello'}";
  });
  EXPECT_EQ(EvalLua<std::string>(game, "require('greeting').text"), "hello");
  EXPECT_EQ(EvalLua<std::string>(game, "require('FixedDouble') and 'built in'"), "built in");

  // Lua's own file searcher, with a path set by Lua code, is kept.
  testsupport::TempDir folder;
  std::ofstream(folder.Path() / "plain.lua") << "return 42";
  game.SetGlobal("folder", folder.Path().string());
  EXPECT_EQ(EvalLua<int>(game, "package.path = folder .. '/?.lua' return require('plain')"), 42);
}

// A file where package.cpath points: the whole set tries to load it as a
// native library; the game profile never looks.
TEST(LibraryProfileTest, GameNeverLoadsNativeModules) {
  testsupport::TempDir folder;
  const std::string library = (folder.Path() / "native.so").string();
  std::ofstream(library) << "not a library";
  const std::string code = "package.cpath = '" + library + "' require('native')";
  const std::string all_root = "package.cpath = '" + library + "' require('native.part')";

  LuaEnvironment all;
  EXPECT_THAT(LuaErrorOf(all, code), HasSubstr("error loading module 'native' from file"));
  EXPECT_THAT(LuaErrorOf(all, all_root), HasSubstr("error loading module 'native.part'"));

  LuaEnvironment game(LuaLibraries::Game);
  for (const std::string& chunk : {code, all_root}) {
    const std::string error = LuaErrorOf(game, chunk);
    EXPECT_THAT(error, HasSubstr("not found")) << chunk;
    EXPECT_THAT(error, Not(HasSubstr(library))) << chunk;
  }
  EXPECT_EQ(EvalLua<int>(game, "#package.searchers"), 3) << "preload, custom loaders, Lua files";
}

// The interrupt's hook is set from C, so it works without debug.sethook and
// does not bring it back.
TEST(LibraryProfileTest, GameInterruptWorksAndAddsNoSetHook) {
  LuaEnvironment game(LuaLibraries::Game);
  scripting::SetInterrupt(
      game, [] { return true; }, "stopped");
  EXPECT_THROW(game.DoString("while true do end", "loop"), scripting::LuaError);
  EXPECT_TRUE(scripting::IsInterrupted(game));
  scripting::ClearInterrupt(game);
  EXPECT_EQ(LuaText(game, "debug.sethook"), "nil");
  scripting::SetInterrupt(
      game, [] { return false; }, "stopped");
  EXPECT_EQ(LuaText(game, "debug.sethook"), "nil");
  EXPECT_EQ(EvalLua<int>(game, "local n = 0 for i = 1, 1000 do n = n + 1 end return n"), 1000);
}

}  // namespace
