// Modules from a source folder, reloaded when their files change: real files
// in a temporary folder, a real Lua environment.

#include "host/module_reloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/log.h"
#include "host/source_folder_loader.h"
#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using host::ModuleReloader;
using host::SourceFolderLoader;

// A plain global, because the static method registered below belongs to a type name and not to one
// fixture. SetUp points it at the current test's environment, so the Lua call is meaningful only
// while a test of this fixture runs.
scripting::LuaEnvironment* g_disposable = nullptr;

// CS.ReloadTest.Dispose(): disposes the environment under test, as host code
// that Lua calls might (a destroyed Lua manager).
bool RegisterTestTypes() {
  // Runs once per test, since every fixture object calls it, so registering the same name again
  // has to be harmless. The returned bool exists only so that the call can initialise a member.
  scripting::RegisterStaticClass("ReloadTest", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("Dispose", [] { g_disposable->Dispose(); });
  });
  return true;
}

// Every case runs with the kernel telling which files changed and with every
// file asked at every poll.
class ModuleReloaderTest : public ::testing::TestWithParam<host::ChangeDetection> {
 protected:
  // The loader has to be in place before the first require, or modules from the temporary folder
  // would not be found. The console is muted because several tests provoke errors on purpose; they
  // read them through LogCapture instead.
  void SetUp() override {
    engine::Log::SetConsole(false);
    host::AddSourceFolderLoader(env_, source_);
    g_disposable = &env_;
  }
  void TearDown() override { engine::Log::SetConsole(true); }

  // Writes the module's file. Each version differs in size from the one
  // before (a trailing comment), so the change shows even where file times
  // are coarse.
  void Write(const std::string& relative, const std::string& text) {
    // Parent folders are made on demand, so a test can write "later/added.lua" without preparing
    // "later".
    const fs::path file = folder_.Path() / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the next poll. The dashes start on a line of their own after the text, which leaves
    // the text's line numbers as written. The counter is shared by all files of a test: the first
    // write adds one dash to the comment mark, the second two.
    std::ofstream(file, std::ios::trunc) << text << "\n--" << std::string(++version_, '-') << "\n";
  }
  // The path as text, in the form the tests expect inside chunk names and error messages.
  std::string File(const std::string& relative) { return (folder_.Path() / relative).string(); }

  void Lua(const std::string& code) { testsupport::RunLua(env_, code); }
  std::string Eval(const std::string& code) { return testsupport::LuaText(env_, code); }
  ModuleReloader::Outcome Poll() { return reloader_.Poll(); }

  // Members are initialised in declaration order, so this comes first: the test types are
  // registered before env_ is constructed.
  bool registered_ = RegisterTestTypes();
  testsupport::TempDir folder_;
  // Needs folder_ above it for the path. The order below matters too: reloader_ takes both env_
  // and *source_, so it is declared after them and destroyed before them, and the folder goes last
  // of these.
  std::shared_ptr<SourceFolderLoader> source_ =
      std::make_shared<SourceFolderLoader>(folder_.Path());
  scripting::LuaEnvironment env_;
  // GetParam() picks the way of detecting changes, which is the only difference between the two
  // runs of each test.
  ModuleReloader reloader_{env_, *source_, GetParam()};
  int version_ = 0;
};

// Holds two things the second version drops, M.gone and config.extra, so that the test can see
// removed keys disappear at both levels.
constexpr const char* kShapesV1 = R"(
local M = {}
M.version = 1
M.gone = "bye"
local Base = {}
Base.__index = Base
function Base.new(n) return setmetatable({n = n}, Base) end
function Base:Describe() return "v1:" .. self.n end
M.Base = Base
function M.Version() return M.version end
M.config = {speed = 1, extra = true}
return M
)";

// ShapesGlobal publishes the chunk's own local Base, which lets the test check which table the new
// code really holds. Bump writes through the upvalue M, so its effect shows whether that upvalue
// is the table everyone else sees.
constexpr const char* kShapesV2 = R"(
local M = {}
M.version = 2
local Base = {}
Base.__index = Base
function Base.new(n) return setmetatable({n = n}, Base) end
function Base:Describe() return "v2:" .. self.n end
function Base:Added() return "added" end
M.Base = Base
function M.Version() return M.version end
function M.Bump() M.version = M.version + 1 end
M.config = {speed = 5}
ShapesGlobal = Base
return M
)";

TEST_P(ModuleReloaderTest, AChangedModuleUpdatesItsTableInPlace) {
  Write("game/shapes.lua", kShapesV1);
  // Keeps the module, its nested tables and an object in globals before the reload, as other code
  // would. Comparing against them afterwards tells an update in place from a replacement.
  Lua(R"(
    old = require("game.shapes")
    oldBase, oldConfig = old.Base, old.config
    live = old.Base.new(7)
    -- Another module's upvalue holding the module.
    local held = require("game.shapes")
    function HeldVersion() return held.Version() end
  )");
  // Fetched before the second version is written, so the host holds the function whose text begins
  // with "v1:".
  auto describe = env_.GetGlobal<scripting::LuaTable>("oldBase")
                      .Get<scripting::LuaFunction<std::string(scripting::LuaTable)>>("Describe");
  Write("game/shapes.lua", kShapesV2);

  const auto outcome = Poll();
  EXPECT_EQ(outcome.reloaded, std::vector<std::string>{"game.shapes"});
  EXPECT_TRUE(outcome.failed.empty());
  // Identities stay; contents are the new version's.
  EXPECT_EQ(Eval("require('game.shapes') == old"), "true");
  EXPECT_EQ(Eval("old.Base == oldBase and old.config == oldConfig"), "true");
  EXPECT_EQ(Eval("old.version"), "2");
  EXPECT_EQ(Eval("old.gone"), "nil");
  EXPECT_EQ(Eval("oldConfig.speed"), "5");
  EXPECT_EQ(Eval("oldConfig.extra"), "nil");
  // A live object of the nested class sees changed and added methods.
  EXPECT_EQ(Eval("live:Describe()"), "v2:7");
  EXPECT_EQ(Eval("live:Added()"), "added");
  // The new chunk's locals are the old tables: objects made by new code share
  // the class of the live ones, and new functions write the table all see.
  EXPECT_EQ(Eval("getmetatable(old.Base.new(1)) == oldBase"), "true");
  // The new chunk sets __index to its own Base. That reference has to lead to the old table as
  // well, or live objects would look methods up in a table apart from the one being updated.
  EXPECT_EQ(Eval("oldBase.__index == oldBase"), "true");
  EXPECT_EQ(Eval("ShapesGlobal == oldBase"), "true");
  // The version goes from 2 to 3 in the shared table; a Bump that wrote to a separate new table
  // would leave old.version at 2.
  Lua("old.Bump()");
  EXPECT_EQ(Eval("old.version"), "3");
  EXPECT_EQ(Eval("HeldVersion()"), "3");
  // A host-held reference to a replaced function follows it.
  ASSERT_FALSE(outcome.replaced.Empty());
  // Repoint swaps the held reference for the replacement. With n = 7 the call then gives "v2:7",
  // where the old function would give "v1:7".
  outcome.replaced.Repoint(describe);
  EXPECT_EQ(describe(env_.GetGlobal<scripting::LuaTable>("live")), "v2:7");
}

TEST_P(ModuleReloaderTest, ChunksNameTheirFileOnTheFirstLoadAndOnReload) {
  const std::string v1 =
      "local M = {chunk = select(2, ...)}\nfunction M.Fail() error('v1') end\n"
      "return M";
  Write("named.lua", v1);
  Lua("named = require('named')");
  EXPECT_EQ(Eval("named.chunk"), "@" + File("named.lua"));
  EXPECT_THAT(testsupport::LuaErrorOf(env_, "named.Fail()"),
              ::testing::HasSubstr(File("named.lua") + ":2: v1"));
  Write("named.lua",
        "local M = {chunk = select(2, ...)}\n\nfunction M.Fail() error('v2') end\n"
        "return M");
  Poll();
  EXPECT_EQ(Eval("named.chunk"), "@" + File("named.lua"));
  EXPECT_THAT(testsupport::LuaErrorOf(env_, "named.Fail()"),
              ::testing::HasSubstr(File("named.lua") + ":3: v2"));
}

TEST_P(ModuleReloaderTest, EveryWayOfSavingIsSeen) {
  struct Case {
    const char* what;
    std::function<void(const std::string& text)> save;
  };
  // The rename case captures this path by reference, so it has to outlive the cases.
  const fs::path file = folder_.Path() / "saved/kind.lua";
  const Case cases[] = {
      {"written in place", [&](const std::string& text) { Write("saved/kind.lua", text); }},
      {"a new file renamed over it",
       [&](const std::string& text) {
         // The new text is complete under another name before the rename puts it over the module's
         // file, so the module's own file is never opened for writing.
         Write("saved/kind.lua.new", text);
         fs::rename(folder_.Path() / "saved/kind.lua.new", file);
       }},
      {"its folder removed and made again",
       [&](const std::string& text) {
         // Removes the folder itself and not just the file; Write then creates it again. A watch
         // bound to the old folder alone would miss the new file.
         fs::remove_all(folder_.Path() / "saved");
         Write("saved/kind.lua", text);
       }},
  };
  Write("saved/kind.lua", "return {how = 'first'}");
  Lua("kind = require('saved.kind')");
  Poll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's name becomes the module's value, so each save has its own content to check. The
    // names must not contain a single quote, which would end the Lua string.
    c.save(std::string("return {how = '") + c.what + "'}");
    EXPECT_EQ(Poll().reloaded, std::vector<std::string>{"saved.kind"});
    EXPECT_EQ(Eval("kind.how"), c.what);
    // The table from the very first require has to survive all the saves in a row, as the cases
    // build on each other.
    EXPECT_EQ(Eval("require('saved.kind') == kind"), "true");
  }
}

TEST_P(ModuleReloaderTest, StateTheChunkTakesOverFromTheOldModuleSurvives) {
  // The chunk's first argument is the module's name, so package.loaded[...] is nil on the first
  // load and the old module on a reload. This works only if the old entry is still there while the
  // new chunk runs.
  const std::string source =
      "local old = package.loaded[...]\n"
      "local M = {limit = %d}\n"
      "M.state = old and old.state or {count = 0}\n"
      "function M.Bump() M.state.count = math.min(M.state.count + 1, M.limit) end\n"
      "return M";
  auto version = [&](int limit) {
    std::string text = source;
    // Replaces the two characters of the placeholder with the number, leaving the rest of the
    // source the same in both versions.
    text.replace(text.find("%d"), 2, std::to_string(limit));
    return text;
  };
  Write("kept.lua", version(10));
  Lua("kept = require('kept'); state = kept.state; kept.Bump(); kept.Bump()");
  Write("kept.lua", version(3));
  Poll();
  // The expression gives the count only if the state table is the same one; otherwise it gives
  // "false".
  EXPECT_EQ(Eval("kept.state == state and state.count"), "2");
  Lua("kept.Bump(); kept.Bump()");
  // From 2, two bumps under the new limit give min(3, 3) = 3 and min(4, 3) = 3. The old limit of
  // 10 would have given 4, and a fresh state 2.
  EXPECT_EQ(Eval("state.count"), "3");
}

TEST_P(ModuleReloaderTest, CyclesSharedTablesAndDeepNestingMergeWhole) {
  // Version n: a cycle back to the module, one table under two keys, and a
  // chain of 100 nested tables ending in n.
  auto version = [](int n) {
    // The cycle would keep a merge that does not remember visited tables from ending, and the
    // alias would come apart if each key were merged on its own.
    return "local M = {n = " + std::to_string(n) +
           "}\n"
           "M.child = {parent = M}\n"
           "M.alias = M.child\n"
           "local deep = M\n"
           "for i = 1, 100 do deep.next = {}; deep = deep.next end\n"
           "deep.leaf = " +
           std::to_string(n) + "\nreturn M";
  };
  Write("tangled.lua", version(1));
  Lua("t = require('tangled'); child = t.child");
  Write("tangled.lua", version(2));
  EXPECT_EQ(Poll().reloaded, std::vector<std::string>{"tangled"});
  EXPECT_EQ(Eval("t.n"), "2");
  EXPECT_EQ(Eval("t.child == child and child.parent == t and t.alias == child"), "true");
  // Follows all 100 links; the leaf reads 2 only if the update reached the innermost table.
  EXPECT_EQ(Eval("local d = t for i = 1, 100 do d = d.next end return d.leaf"), "2");
}

TEST_P(ModuleReloaderTest, AnUnchangedFileIsNotRunAgain) {
  // The global Runs counts how often the chunk is executed, independently of what Poll reports.
  Write("counted.lua", "Runs = (Runs or 0) + 1\nreturn {}");
  Lua("require('counted')");
  EXPECT_TRUE(Poll().reloaded.empty());
  EXPECT_TRUE(Poll().reloaded.empty());
  EXPECT_EQ(Eval("Runs"), "1");
  // The Lua text is the same, but Write's longer trailing comment changes the file. That is enough
  // for a reload, and the following poll finds nothing left to do.
  Write("counted.lua", "Runs = (Runs or 0) + 1\nreturn {}");
  EXPECT_EQ(Poll().reloaded, std::vector<std::string>{"counted"});
  EXPECT_TRUE(Poll().reloaded.empty());
  EXPECT_EQ(Eval("Runs"), "2");
}

TEST_P(ModuleReloaderTest, AFailingModuleKeepsItsCodeAndLogsOneLine) {
  struct Case {
    const char* what;
    const char* source;
    std::string expected;  // part of the one error line
  };
  const Case cases[] = {
      {"syntax error", "local M = {}\nfunction M.Value() return 2\nreturn M",
       File("failing.lua") + ":3: 'end' expected"},
      {"runtime error", "local M = {}\nerror('boom')\nreturn M", File("failing.lua") + ":2: boom"},
      {"error value that is no text", "error({})",
       File("failing.lua") + ": (error object is a table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("failing.lua", "local M = {}\nfunction M.Value() return 1 end\nreturn M");
    // Clearing the loaded entry makes require run the working file afresh, so each case starts
    // from a module whose Value returns 1.
    Lua("package.loaded.failing = nil; failing = require('failing')");
    // Takes up the working version before the log capture starts, so that only the broken version
    // can account for what is counted below.
    Poll();
    engine::LogCapture log;
    Write("failing.lua", c.source);
    const auto outcome = Poll();
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"failing"});
    EXPECT_TRUE(outcome.reloaded.empty());
    Poll();  // the same file again: nothing more
    const auto errors = log.Errors();
    // Must stop the test when it fails, since the checks below read errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("keeps its old code"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    EXPECT_EQ(Eval("failing.Value()"), "1");
    EXPECT_EQ(Eval("require('failing') == failing"), "true");
  }
}

TEST_P(ModuleReloaderTest, TheEnvironmentIsNotDisposedUnderARunningReload) {
  Write("disposing.lua", "return {}");
  Lua("require('disposing')");
  engine::LogCapture log;
  Write("disposing.lua", "CS.ReloadTest.Dispose()\nreturn {}");
  // The refused Dispose reaches the chunk as a Lua error, so the module counts as failed like any
  // other whose chunk raises one.
  EXPECT_EQ(Poll().failed, std::vector<std::string>{"disposing"});
  EXPECT_FALSE(env_.IsDisposed());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(File("disposing.lua") + ":1:"), std::string::npos)
      << log.Errors()[0];
  // Refused because Lua code is running, not only because references are held.
  EXPECT_NE(log.Errors()[0].find("while Lua code is running"), std::string::npos)
      << log.Errors()[0];
}

TEST_P(ModuleReloaderTest, AModuleWhoseFileIsGoneKeepsItsCodeUntilItComesBack) {
  Write("gone.lua", "return {Value = function() return 1 end}");
  Lua("gone = require('gone')");
  engine::LogCapture log;
  fs::remove(File("gone.lua"));
  EXPECT_TRUE(Poll().reloaded.empty());
  // A second poll with the file still missing must add no line. The one line is also not an error,
  // as the checks below tell apart.
  Poll();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(File("gone.lua") + " is gone"), std::string::npos);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(Eval("gone.Value()"), "1");
  Write("gone.lua", "return {Value = function() return 2 end}");
  EXPECT_EQ(Poll().reloaded, std::vector<std::string>{"gone"});
  EXPECT_EQ(Eval("gone.Value()"), "2");
}

TEST_P(ModuleReloaderTest, AModuleAddedLaterIsFoundByTheNextRequire) {
  // Neither the file nor its folder exists yet. The failed require must not be remembered, or the
  // later one would fail as well.
  EXPECT_NE(testsupport::LuaErrorOf(env_, "require('later.added')"), "");
  Write("later/added.lua", "return {Value = function() return 'here' end}");
  EXPECT_EQ(Eval("require('later.added').Value()"), "here");
  EXPECT_EQ(source_->Served().count("later.added"), 1u);
  // Served now, so watched from here on.
  Write("later/added.lua", "return {Value = function() return 'changed' end}");
  EXPECT_EQ(Poll().reloaded, std::vector<std::string>{"later.added"});
  EXPECT_EQ(Eval("require('later.added').Value()"), "changed");
}

TEST_P(ModuleReloaderTest, TheReloadHookRunsAfterTheUpdateWithTheModule) {
  Write("hooked.lua", "local M = {n = 1}\nfunction M:OnReload() Hooked = 'first' end\nreturn M");
  Lua("hooked = require('hooked')");
  EXPECT_EQ(Eval("Hooked"), "nil") << "not on the first load";
  // The hook yields 2 only when it is called on the table the first require returned and that
  // table already has its new contents. Called on a separate new table it would leave false, and
  // the old hook would leave "first".
  Write("hooked.lua",
        "local M = {n = 2}\nfunction M:OnReload() Hooked = (self == hooked) and self.n end\n"
        "return M");
  Poll();
  EXPECT_EQ(Eval("Hooked"), "2");

  engine::LogCapture log;
  Write("hooked.lua",
        "local M = {n = 3}\nfunction M:OnReload() error('hook failed') end\nreturn M");
  // A failing hook does not undo the reload: the module is still reported as reloaded and keeps
  // its new contents, with the error only logged.
  EXPECT_EQ(Poll().reloaded, std::vector<std::string>{"hooked"});
  EXPECT_EQ(Eval("hooked.n"), "3");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("OnReload"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("hook failed"), std::string::npos);
}

TEST_P(ModuleReloaderTest, ValuesOtherThanTablesAreReplaced) {
  // A function has no contents to update in place, so a reload can only change what the next
  // require returns. The second file returns nothing, and require reports true for such a module,
  // before and after the reload.
  Write("plain.lua", "return function() return 1 end");
  Write("globals.lua", "function GlobalValue() return 1 end");
  Lua("require('plain'); require('globals')");
  Write("plain.lua", "return function() return 2 end");
  Write("globals.lua", "function GlobalValue() return 2 end");
  Poll();
  EXPECT_EQ(Eval("require('plain')()"), "2");
  EXPECT_EQ(Eval("require('globals')"), "true");
  EXPECT_EQ(Eval("GlobalValue()"), "2");
}

TEST_P(ModuleReloaderTest, AModuleThatNeverLoadedIsLeftToItsNextRequire) {
  Write("broken.lua", "return {");
  EXPECT_NE(testsupport::LuaErrorOf(env_, "require('broken')"), "");
  Write("broken.lua", "Ran = true\nreturn {ok = true}");
  EXPECT_TRUE(Poll().reloaded.empty());
  // Shows that the poll did not run the repaired file; the require on the next line is what runs
  // it.
  EXPECT_EQ(Eval("Ran"), "nil");
  EXPECT_EQ(Eval("require('broken').ok"), "true");
}

INSTANTIATE_TEST_SUITE_P(Detection, ModuleReloaderTest,
                         ::testing::Values(host::ChangeDetection::Notified,
                                           host::ChangeDetection::Polled),
                         [](const auto& info) {
                           // Gives the two runs readable name endings in place of the index that
                           // GoogleTest would use.
                           return info.param == host::ChangeDetection::Notified ? "Notified"
                                                                                : "Polled";
                         });

}  // namespace
