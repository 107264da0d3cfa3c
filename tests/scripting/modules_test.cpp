// require: built-in modules and custom loaders.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "tests/scripting/test_types.h"
#include "tests/support/temp_dir.h"

namespace scripting_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A loader serving fixed sources and recording every name it was asked for.
struct FakeLoader {
  // Source text by module name. A name that is absent makes the loader answer nullopt, while a
  // name mapped to an empty string is still a supplied module.
  std::map<std::string, std::string> sources;
  // Names in the order of the calls, misses and repeats included, because the name is recorded
  // before the lookup.
  std::vector<std::string> asked;
  // The function returned captures `this`, so the FakeLoader has to stay alive and in place for as
  // long as a require may call it. Sources are looked up at call time, so they can also be added
  // after Make.
  scripting::LuaEnvironment::Loader Make() {
    return [this](const std::string& name) -> std::optional<std::string> {
      asked.push_back(name);
      auto it = sources.find(name);
      if (it == sources.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST_F(LuaTest, BuiltInModulesAreFoundByRequire) {
  // Supplies nothing; it is added only so that its record shows whether require got as far as the
  // custom loaders.
  FakeLoader loader;
  env->AddLoader(loader.Make());
  Run(R"(
    socket = require("socket")
    core = require("socket.core")
    FD = require("FixedDouble")
    cs = require("CS")
  )");
  // rawequal ignores any __eq metamethod, so both module names must give the very same object, not
  // two that merely compare equal.
  EXPECT_TRUE(Eval<bool>("rawequal(socket, core)"));
  EXPECT_TRUE(Eval<bool>("type(socket.tcp) == 'function' and type(socket.gettime) == 'function'"));
  EXPECT_TRUE(Eval<bool>("tostring(FD.new(2)) == '2'"));
  EXPECT_TRUE(Eval<bool>("rawequal(cs, CS)"));
  EXPECT_TRUE(loader.asked.empty());  // no custom loader was consulted
}

TEST_F(LuaTest, LoadersAreConsultedInOrderAfterLoadedAndPreloadedModules) {
  FakeLoader first;
  FakeLoader second;
  // Both loaders know "shared", with different results, so the value of `a` tells which one
  // answered.
  first.sources["shared"] = "return 'first'";
  second.sources["shared"] = "return 'second'";
  // Returns the two arguments a module chunk receives, the module's name and its chunk name,
  // joined by a bar.
  second.sources["only.second"] = "local name, chunk = ... return name .. '|' .. chunk";
  first.sources["empty"] = "";  // an empty module, not a missing one
  second.sources["empty"] = "return 'second'";
  env->AddLoader(first.Make());
  env->AddLoader(second.Make());
  Run(R"(
    package.preload["pre"] = function() return "preloaded" end
    package.loaded["done"] = "already"
    a = require("shared")
    b = require("only.second")
    c = require("pre")
    d = require("done")
    e = require("shared")  -- cached: no loader runs again
    f = require("empty")
  )");
  // require yields true for a chunk that returns nothing. Had the empty source counted as a miss,
  // the second loader would have answered and `f` would be 'second'.
  EXPECT_TRUE(Eval<bool>("f == true"));
  EXPECT_EQ(Eval<std::string>("a"), "first");
  EXPECT_EQ(Eval<std::string>("b"), "only.second|@only.second");
  EXPECT_EQ(Eval<std::string>("c"), "preloaded");
  EXPECT_EQ(Eval<std::string>("d"), "already");
  // "shared" appears once though it was required twice, and "pre" and "done" do not appear, as
  // package.preload and package.loaded settled them earlier.
  EXPECT_THAT(first.asked, ElementsAre("shared", "only.second", "empty"));
  // The second loader hears only of the name the first one missed.
  EXPECT_THAT(second.asked, ElementsAre("only.second"));
}

TEST_F(LuaTest, ModuleChunksAreNamedAfterTheModule) {
  FakeLoader loader;
  loader.sources["game.rules"] = "\nlocal function f() error('rule broken') end\nf()";
  env->AddLoader(loader.Make());
  EXPECT_THAT(LuaErrorOf("require('game.rules')"), HasSubstr("game.rules:2: rule broken"));
}

TEST_F(LuaTest, ALoaderMayNameItsChunks) {
  FakeLoader named;
  named.sources["game.rules"] = "local name, chunk = ...\nRulesChunk = chunk\nerror('rule broken')";
  FakeLoader plain;
  // select(2, ...) drops the module's name and returns the chunk name.
  plain.sources["game.other"] = "return select(2, ...)";
  // By Lua's convention a leading '@' marks the rest as a file name. Error messages drop the '@',
  // but the chunk's second argument keeps it, hence the two expectations.
  env->AddLoader(named.Make(), [](const std::string& name) { return "@src/" + name + ".lua"; });
  env->AddLoader(plain.Make());
  EXPECT_THAT(LuaErrorOf("require('game.rules')"), HasSubstr("src/game.rules.lua:3: rule broken"));
  EXPECT_EQ(Eval<std::string>("RulesChunk"), "@src/game.rules.lua");
  // The name belongs to its loader only.
  EXPECT_EQ(Eval<std::string>("require('game.other')"), "@game.other");
}

TEST_F(LuaTest, PrecompiledModulesAreAccepted) {
  Run("bytes = string.dump(load('return 6 * 7'))");
  FakeLoader loader;
  // A dumped function is binary and can contain zero bytes, so it travels as a std::string with
  // its length.
  loader.sources["compiled"] = env->GetGlobal<std::string>("bytes");
  env->AddLoader(loader.Make());
  EXPECT_EQ(Eval<int>("require('compiled')"), 42);
}

TEST_F(LuaTest, LoaderFailuresBecomeErrorsOfThatRequire) {
  // One loader with three ways to fail: a C++ exception, source that does not parse, and no source
  // at all.
  env->AddLoader([](const std::string& name) -> std::optional<std::string> {
    if (name == "throws") throw std::runtime_error("storage unreadable");
    if (name == "broken") return std::string("return = 1");
    return std::nullopt;
  });
  EXPECT_THAT(LuaErrorOf("require('throws')"), HasSubstr("storage unreadable"));
  EXPECT_THAT(LuaErrorOf("require('broken')"), HasSubstr("error loading module 'broken'"));
  const std::string missing = LuaErrorOf("require('missing.module')");
  EXPECT_THAT(missing, HasSubstr("module 'missing.module' not found"));
  EXPECT_THAT(missing, HasSubstr("no custom loader supplied 'missing.module'"));
  // A failed require leaves nothing behind; the next one still works.
  env->AddLoader([](const std::string& name) -> std::optional<std::string> {
    // The type is spelled out because a string literal and nullopt have no common type for the
    // conditional operator.
    return name == "later" ? std::optional<std::string>("return 1") : std::nullopt;
  });
  EXPECT_EQ(Eval<int>("require('later')"), 1);
}

// Makes `folder` the working directory until destroyed.
class WorkingDirectory {
 public:
  // The old directory is saved in the initialiser, before the body switches away from it.
  explicit WorkingDirectory(const std::filesystem::path& folder)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

TEST_F(LuaTest, NothingLoadsFromTheFileSystemOutsideTheLoaders) {
  testsupport::TempDir folder;
  // The temporary stream is closed at the end of the statement, so the file is complete before any
  // require could look for it.
  std::ofstream(folder / "stray.lua") << "return 'from the working directory'";
  std::ofstream(folder / "native.so") << "not a library";  // the C searchers would open it
  // Declared after `folder` and so destroyed before it: the process leaves the directory before
  // the TempDir's destructor runs.
  WorkingDirectory inside(folder.Path());
  // "native.part" is there for Lua's all-in-one searcher, which looks for a submodule in the
  // library of its root name, here native.so.
  for (const char* name : {"stray", "native", "native.part"}) {
    const std::string error = LuaErrorOf(std::string("require('") + name + "')");
    EXPECT_THAT(error, HasSubstr(std::string("module '") + name + "' not found")) << name;
    // Lua's file searchers list the paths they tried, such as ./stray.lua, so a "./" in the
    // message would show that one of them ran.
    EXPECT_THAT(error, Not(HasSubstr("./"))) << name;
  }
}

TEST_F(LuaTest, LoaderMayAddLoadersWhileRunning) {
  // Calls AddLoader from inside a loader, while the environment is still busy asking for
  // "bootstrap".
  env->AddLoader([this](const std::string& name) -> std::optional<std::string> {
    if (name != "bootstrap") return std::nullopt;
    env->AddLoader([](const std::string& n) -> std::optional<std::string> {
      return n == "next" ? std::optional<std::string>("return 'chained'") : std::nullopt;
    });
    return std::string("return true");
  });
  // Has to run first: the loader that knows "next" exists only once "bootstrap" has been asked
  // for.
  Run("require('bootstrap')");
  EXPECT_EQ(Eval<std::string>("require('next')"), "chained");
}

}  // namespace
}  // namespace scripting_test
