/*
 * Boots a LuaManager in a temporary engine and follows it from creation through script activation,
 * frame forwarding and module loading to shutdown. Adding the component creates the Lua
 * environment, but the entry script waits for ActiveLua, which runs it and then takes its known
 * globals as references the engine's moments are forwarded to. Scripts and test components report
 * by adding strings to the shared Journal, whose exact order the tests compare. Journal,
 * configuration, cipher key, hooks and tweens are process-wide, so SetUp and TearDown bring them
 * back to a known state.
 */
#include "host/lua_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/disposable_behaviour.h"
#include "host/host_lua.h"
#include "host/lua_event_handler.h"
#include "tests/host/lua_test_support.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_engine.h"
#include "tween/tween_lua.h"
#include "tween/tweens.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using host_test::Journal;
using Entries = std::vector<std::string>;

// Test-only components of the two releasable kinds; each reports its release
// to Lua through a function it holds.
class NotingDisposable : public DisposableBehaviour {
 public:
  explicit NotingDisposable(std::string label) : label_(std::move(label)) {}
  // Letting go of the function after the note matters twice: the shutdown tests require that no
  // reference into Lua remains, and a second release finds the function empty and adds nothing to
  // the journal.
  void LuaDispose() override {
    if (note) note("dispose " + label_);
    note.Reset();
  }
  // Empty until a test assigns it, which is why the release checks it before calling.
  scripting::LuaFunction<void(std::string)> note;

 private:
  std::string label_;
};

// Differs from the disposable by its base class and by the word "clear" in its note, which lets
// the journal show in what order the two kinds are released.
class NotingHandler : public LuaEventHandler {
 public:
  explicit NotingHandler(std::string label) : label_(std::move(label)) {}
  void ClearLuaEvent() override {
    if (note) note("clear " + label_);
    note.Reset();
  }
  scripting::LuaFunction<void(std::string)> note;

 private:
  std::string label_;
};

// Throws from its release, so that a test can see the error logged and the remaining components
// still released.
class FailingDisposable : public DisposableBehaviour {
 public:
  void LuaDispose() override { throw std::runtime_error("release failed"); }
};

// Holds a Lua function without being of a releasable kind.
class Hoarder : public engine::Behaviour {
 public:
  // Nothing releases this during a shutdown, so the environment is asked to close while a
  // reference into it is still held.
  scripting::LuaFunction<void(std::string)> note;
};

// Meant as the start of an entry script. Code appended to it can call Note itself, and tests fetch
// the same global from C++ to hand it to components.
constexpr const char* kNoteEntry = R"(
  function Note(text) CS.HostTest.Journal.Add(text) end
)";

// The manager lives in the engine, so a test boots it, acts through the engine or the component,
// and then compares the journal or the log. Tests that need modules on disk write them with Store
// or Ship.
class LuaManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    Journal().clear();
    BuildConfig::ResetToDefaults();
    Crypt::SetKey(key_);
    RegisterLuaTypes();
    tweening::RegisterLuaTypes();
    host_test::RegisterTestLuaTypes();
    // Comes last, once the key is set and the Lua types of the host, the tweens and the tests are
    // registered, so that anything booted in the engine finds them ready.
    engine_.Restart();
  }
  void TearDown() override {
    // The engine goes first, because a manager still alive in it may shut down at this point, and
    // that should happen while tweens, hooks and configuration are in place.
    engine_.Reset();
    tweening::Tweens::Clear();
    // Hooks set by a test capture its local variables by reference. Those are gone by now, so the
    // hooks must not stay set for a later manager.
    LuaManager::SetHooks({});
    BuildConfig::ResetToDefaults();
  }

  // The boot scene: "Canvas", "Reporter", then "Lua Manager" with its component.
  std::shared_ptr<LuaManager> Boot(const std::string& entry) {
    // Both objects have to exist before the component is added, since its creation looks them up
    // by name.
    engine_->CreateObject("Canvas");
    reporter_ = engine_->CreateObject("Reporter");
    return engine_->CreateObject(LuaManager::kObjectName)
        ->AddComponent<LuaManager>(engine::TextAsset{"entry.lua", entry});
  }
  // Dereferences without a check, so it is for managers whose creation succeeded and whose owner
  // has not been destroyed.
  scripting::LuaEnvironment& Env(const std::shared_ptr<LuaManager>& manager) {
    return *manager->LuaEnvironment();
  }

  // Parent folders are made first because opening a file stream does not create them. Binary mode
  // keeps ciphered bytes from being altered by newline translation.
  static void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Ciphers with the key in force at the time of the call, so the same key must still be set when
  // the module is required.
  void Store(const fs::path& file, const std::string& source) {
    WriteFile(file, Crypt::CryptBytes(source));
  }
  void Ship(const std::string& module_path, const std::string& source) {
    // The build's own copy of a module lies under the resources folder, ciphered like a stored
    // one: the path m/loop becomes resources/m/loop.lua.
    Store(resources_ / (module_path + ".lua"), source);
  }
  // Loads a configuration with the key the test files are ciphered with.
  void UseConfig(const std::string& members) {
    // Quotes and backslashes in the key need escaping, or they would end or change the JSON
    // string. The decoded key must equal key_ exactly, as the stored modules were ciphered with
    // it.
    std::string escaped;
    for (char c : key_) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    // The members follow the key directly, so a non-empty argument must bring its own leading
    // comma.
    BuildConfig::LoadFromText("{\"cryptKey\": \"" + escaped + "\"" + members + "}", persistent_);
  }

  std::string key_ = host_test::GenerateKey();
  testsupport::TempEngine engine_{std::nullopt};
  // Must stay below engine_: members are initialised in the order of their declaration, and this
  // path and the next are derived from it.
  fs::path persistent_ = engine_ / "data";
  fs::path resources_ = engine_ / "resources";
  // Filled by Boot, so it refers to the reporter of the latest boot.
  engine::Ref<engine::SceneObject> reporter_;
};

// ------------------------------------------------------------- creation

TEST_F(LuaManagerTest, CreationStepsRunInOrder) {
  Entries steps;
  // Set before Boot, because the component calls the hooks while it is being added. The last one
  // records the reporter's state at that moment: it is created active and already off by then, as
  // reporting is disabled by default, so the reporter is settled before streaming is initialised.
  LuaManager::SetHooks({
      .add_code_updater =
          [&](engine::SceneObject& o) { steps.push_back("updater on " + o.Name()); },
      .add_boot_view = [&](engine::SceneObject& o) { steps.push_back("boot view on " + o.Name()); },
      .init_streaming_reader =
          [&] {
            steps.push_back(std::string("streaming, reporter ") +
                            (reporter_->ActiveSelf() ? "on" : "off"));
          },
  });
  auto manager = Boot("");
  EXPECT_EQ(steps,
            (Entries{"updater on Lua Manager", "boot view on Canvas", "streaming, reporter off"}));
  EXPECT_EQ(engine_->SleepTimeout(), -1);
  ASSERT_NE(manager->LuaEnvironment(), nullptr);

  engine_->LoadScene(nullptr);
  EXPECT_NE(engine_->Find(LuaManager::kObjectName), nullptr) << "survives scene changes";
  EXPECT_EQ(engine_->Find("Canvas"), nullptr);
  EXPECT_FALSE(manager->IsDestroyed());
}

TEST_F(LuaManagerTest, ReporterIsActiveExactlyWhenEnabled) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    UseConfig(enabled ? ", \"enableReporter\": true" : "");
    // Removes the canvas and reporter of the previous round, so that each lookup finds the new
    // ones.
    engine_->LoadScene(nullptr);
    Boot("");
    EXPECT_EQ(reporter_->ActiveSelf(), enabled);
    // The manager's object survives a scene load, so it has to be destroyed by hand before the
    // next round boots another.
    engine_->Destroy(*engine_->Find(LuaManager::kObjectName));
  }
}

TEST_F(LuaManagerTest, MissingBootObjectStopsTheLaterSteps) {
  struct Case {
    bool canvas;
    bool reporter;
    bool reporter_active;
    const char* missing;
  };
  // The rows trace the order of creation. Without a canvas neither hook runs. Without an active
  // reporter the boot view has already been added, but streaming is not started, so the canvas is
  // dealt with first.
  const Case cases[] = {
      {false, true, true, "\"Canvas\""},
      {true, false, false, "\"Reporter\""},
      {true, true, false, "\"Reporter\""},  // looked up among active objects only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    engine_->LoadScene(nullptr);
    bool boot_view = false;
    bool streaming = false;
    LuaManager::SetHooks({.add_code_updater = {},
                          .add_boot_view = [&](engine::SceneObject&) { boot_view = true; },
                          .init_streaming_reader = [&] { streaming = true; }});
    if (c.canvas) engine_->CreateObject("Canvas");
    if (c.reporter) engine_->CreateObject("Reporter")->SetActive(c.reporter_active);
    auto object = engine_->CreateObject(LuaManager::kObjectName);
    // Capturing starts just before the component is added, so the one error expected comes from
    // its creation.
    engine::LogCapture log;
    object->AddComponent<LuaManager>(engine::TextAsset{"entry.lua", ""});
    // ASSERT and not EXPECT, because the lines below read the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("LuaManager.OnCreate"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.missing), std::string::npos) << log.Errors()[0];
    // A failed creation is logged and not thrown, and the component stays on its object without an
    // environment. Callers therefore have to check LuaEnvironment before using it.
    auto manager = object->GetComponent<LuaManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->LuaEnvironment(), nullptr);
    EXPECT_EQ(boot_view, c.canvas);
    EXPECT_FALSE(streaming);
    EXPECT_NO_THROW(engine_->Step());  // moments without an environment do nothing
    // Unlike the frame moments, which pass quietly, asking for the script to run without an
    // environment is an error of the caller.
    EXPECT_THROW(manager->ActiveLua(), std::logic_error);
    engine_->Destroy(*object);
  }
}

TEST_F(LuaManagerTest, InstanceFollowsTheLiveComponent) {
  EXPECT_EQ(LuaManager::Instance(), nullptr);
  auto first = Boot("");
  EXPECT_EQ(LuaManager::Instance(), first);
  // The test still holds the component through first, yet Instance becomes null: it follows the
  // component's life in the engine and not the last pointer to it.
  engine_->Destroy(first->Owner());
  EXPECT_EQ(LuaManager::Instance(), nullptr);
  auto second = Boot("");
  EXPECT_EQ(LuaManager::Instance(), second);
}

// ------------------------------------------------------------- forwarding

constexpr const char* kFullEntry = R"(
  local J = CS.HostTest.Journal
  function LuaUpdate() J.Add("update") end
  function LuaFixedUpdate() J.Add("fixed") end
  function LuaApplicationPause(focus) J.Add("pause " .. tostring(focus)) end
  function LuaDestroy() J.Add("destroy") end
  function CreateLuaComponent(object, class) return { class = class } end
)";

TEST_F(LuaManagerTest, BeforeActiveLuaFramesOnlyTick) {
  auto manager = Boot(kFullEntry);
  // Globals defined some other way are not taken: only ActiveLua reads them.
  Env(manager).DoString(kFullEntry, "other");
  // Leaves an object with no Lua reference to it. Collecting it does not release the C++ side at
  // once but queues it, and the queue is emptied by a tick.
  Env(manager).DoString("local p = CS.HostTest.Probe(); p = nil", "garbage");
  Env(manager).CollectGarbage();
  // Asserted because the zero expected after the steps proves nothing unless something was waiting
  // first.
  ASSERT_GT(Env(manager).PendingReleases(), 0u);

  engine_->Step();
  engine_->Step();
  engine_->SetPaused(true);
  engine_->SetPaused(false);
  EXPECT_EQ(Env(manager).PendingReleases(), 0u) << "the frame ticks the bridge";
  EXPECT_TRUE(Journal().empty());
  // The entry script has not run, and the globals of the same names set by DoString are not picked
  // up, so the references stay empty and the pause above reaches nobody.
  EXPECT_FALSE(manager->LuaUpdate);
  EXPECT_FALSE(manager->CreateLuaComponent);
}

TEST_F(LuaManagerTest, ForwardsEveryMomentAfterActiveLua) {
  auto manager = Boot(kFullEntry);
  manager->ActiveLua();
  EXPECT_TRUE(manager->CreateLuaComponent);
  engine_->Step();  // first frame: physics steps of one frame length (1/60 s < 0.02 s) may be 0
  engine_->Step();
  const auto updates = std::count(Journal().begin(), Journal().end(), "update");
  const auto fixed = std::count(Journal().begin(), Journal().end(), "fixed");
  // One update for each step. The fixed count has just a lower bound because it depends on elapsed
  // time: two frames of 1/60 s make about 0.033 s, enough for one physics step of 0.02 s.
  EXPECT_EQ(updates, 2);
  EXPECT_GE(fixed, 1);

  Journal().clear();
  engine_->SetPaused(true);
  engine_->SetPaused(false);
  // The argument is the focus, the opposite of the paused state, so pausing passes false and
  // resuming passes true.
  EXPECT_EQ(Journal(), (Entries{"pause false", "pause true"}));
}

TEST_F(LuaManagerTest, EntryWithOnlyLuaUpdate) {
  // The entry defines none of the other functions. Fixed steps, pauses and the final destroy must
  // then be skipped quietly, leaving five updates and nothing else in the journal.
  auto manager = Boot(R"(function LuaUpdate() CS.HostTest.Journal.Add("update") end)");
  manager->ActiveLua();
  for (int i = 0; i < 5; ++i) engine_->Step();
  engine_->SetPaused(true);
  engine_->SetPaused(false);
  engine_->Destroy(manager->Owner());
  EXPECT_EQ(Journal(), Entries(5, "update"));
}

TEST_F(LuaManagerTest, ActiveLuaTwiceRunsTheEntryAgainAndReplacesTheGlobals) {
  // runs is a global without local, and both runs share one environment, so the second run finds
  // the value 1 and takes the other branch.
  auto manager = Boot(R"(
    local J = CS.HostTest.Journal
    runs = (runs or 0) + 1
    J.Add("run " .. runs)
    if runs == 1 then
      function LuaUpdate() J.Add("first update") end
      function LuaFixedUpdate() J.Add("first fixed") end
    else
      function LuaUpdate() J.Add("second update") end
      LuaFixedUpdate = nil
    end
  )");
  manager->ActiveLua();
  engine_->Step();
  manager->ActiveLua();
  Journal().clear();
  for (int i = 0; i < 3; ++i) engine_->Step();
  EXPECT_EQ(Journal(), Entries(3, "second update"));
  // The second run sets the global to nil, which must empty the reference and not leave the
  // function of the first run in place.
  EXPECT_FALSE(manager->LuaFixedUpdate);
}

TEST_F(LuaManagerTest, EntryErrorIsRaisedAndKeepsTheReferences) {
  auto manager = Boot("function LuaUpdate() CS.HostTest.Journal.Add('old') end");
  // The script defines LuaUpdate and then raises. References are taken after the script has ended,
  // so a raise leaves them as they were: empty here, and the old function in the second half.
  manager->LuaEntry.bytes = "function LuaUpdate() end error('entry failed')";
  EXPECT_THROW(manager->ActiveLua(), scripting::LuaError);
  EXPECT_FALSE(manager->LuaUpdate) << "the first call leaves them empty";

  manager->LuaEntry.bytes = "function LuaUpdate() CS.HostTest.Journal.Add('old') end";
  manager->ActiveLua();
  manager->LuaEntry.bytes = "function LuaUpdate() end error('entry failed')";
  try {
    manager->ActiveLua();
    ADD_FAILURE() << "no error";
  } catch (const scripting::LuaError& e) {
    EXPECT_NE(e.Message().find("entry failed"), std::string::npos);
    EXPECT_NE(e.Message().find("entry.lua"), std::string::npos) << "chunk named after the asset";
  }
  // The failed run did replace the global LuaUpdate with an empty function, but the step still
  // calls the reference from the last good run, which adds "old".
  engine_->Step();
  EXPECT_EQ(Journal(), Entries{"old"});
}

// Where the entry script is, after each run: a script that raises, and one
// whose global has the wrong kind, both leave it failed; a good run, ran.
TEST_F(LuaManagerTest, EntryScriptStateFollowsEachRun) {
  using State = LuaManager::EntryScriptState;
  auto manager = Boot("function LuaUpdate() end");
  EXPECT_EQ(manager->EntryScript(), State::NotRun);
  struct Case {
    const char* entry;
    State state;
  };
  // The rows run on one manager, so their order counts: a good run after a failed one shows that
  // the failed state is not final.
  const Case cases[] = {
      {"function LuaUpdate() end", State::Ran},
      {"error('entry failed')", State::Failed},
      {"function LuaUpdate() end", State::Ran},
      {"LuaUpdate = 5", State::Failed},  // ran, but its globals could not be taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    manager->LuaEntry.bytes = c.entry;
    // Rows that are meant to fail throw, and the handler lets them go on to the state check. A row
    // meant to succeed that throws is reported there as well.
    try {
      manager->ActiveLua();
    } catch (const std::exception&) {
      EXPECT_EQ(c.state, State::Failed) << "only a failed run throws";
    }
    EXPECT_EQ(manager->EntryScript(), c.state);
  }
}

// As the stand-alone interpreter does, a byte-order mark and a first line
// starting with "#" are skipped; the line numbers of the rest stay those of
// the file.
TEST_F(LuaManagerTest, EntryMayStartWithAByteOrderMarkOrAHashLine) {
  // The first statement adds its own line number to the journal, which shows whether a skipped
  // line still counts: 1 for the plain entry, 2 after a hash line, 3 after a lone # and a blank
  // line.
  const std::string body =
      "CS.HostTest.Journal.Add(tostring(debug.getinfo(1, 'l').currentline))\n"
      "function LuaUpdate() CS.HostTest.Journal.Add('update') end\n";
  struct Case {
    const char* label;
    std::string entry;
    const char* line;
  };
  const Case cases[] = {
      {"plain", body, "1"},
      {"byte-order mark", "\xEF\xBB\xBF" + body, "1"},
      {"hash line", "#!/usr/bin/env lua\n" + body, "2"},
      {"hash line ending in CR LF", "# build 7\r\n" + body, "2"},
      {"both", "\xEF\xBB\xBF#!/usr/bin/env lua\n" + body, "2"},
      {"empty hash line", "#\n\n" + body, "3"},
  };
  auto manager = Boot("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Journal().clear();
    // The entry's text is read afresh at each ActiveLua, so one manager can serve all rows.
    manager->LuaEntry.bytes = c.entry;
    manager->ActiveLua();
    engine_->Step();
    EXPECT_EQ(Journal(), (Entries{c.line, "update"}));
  }
  // The function from the last row is still a global. An entry that defines nothing would have it
  // taken again, and the check for an empty reference would fail.
  Env(manager).DoString("LuaUpdate = nil", "reset");
  manager->LuaEntry.bytes = "#!/usr/bin/env lua";
  EXPECT_NO_THROW(manager->ActiveLua()) << "a hash line alone is an empty script";
  EXPECT_FALSE(manager->LuaUpdate);
  // In Lua code # is the length operator, so a line starting with it elsewhere is a syntax error.
  manager->LuaEntry.bytes = "local x = 1\n# not first";
  EXPECT_THROW(manager->ActiveLua(), scripting::LuaError) << "only the first line is skipped";
}

TEST_F(LuaManagerTest, LuaErrorInAMomentIsLoggedAndTheNextIsForwarded) {
  auto manager = Boot(R"(
    local calls = 0
    function LuaUpdate()
      calls = calls + 1
      if calls == 1 then error("update broke") end
      CS.HostTest.Journal.Add("update " .. calls)
    end
    function LuaApplicationPause(focus) error("pause broke") end
  )");
  manager->ActiveLua();
  engine::LogCapture log;
  // Queues a release before the failing frame. The queue being empty afterwards shows that an
  // error in LuaUpdate does not cut off the rest of the manager's frame work.
  Env(manager).DoString("local p = CS.HostTest.Probe(); p = nil", "garbage");
  Env(manager).CollectGarbage();
  engine_->Step();
  EXPECT_EQ(Env(manager).PendingReleases(), 0u) << "the tick runs after a failed update";
  engine_->Step();
  engine_->SetPaused(true);
  // The first call raised before it reached the journal and the second got through, so the
  // function is kept after an error and not dropped.
  EXPECT_EQ(Journal(), Entries{"update 2"});
  EXPECT_TRUE(log.Contains("update broke"));
  EXPECT_TRUE(log.Contains("pause broke"));
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_EQ(log.Errors()[0].rfind("Unhandled error in", 0), 0u) << log.Errors()[0];
}

// ------------------------------------------------------------- loaders

// Each case stores one module in some of the four places and names the one
// that must serve it; the value of a module is the name of its place.
TEST_F(LuaManagerTest, LoadersServeEachModuleFromTheRightPlace) {
  struct Case {
    const char* name;
    // Which of the four places hold a copy: the code store, the build's resources, the asset-code
    // store and the flat store.
    bool store, build, asset, flat;
    bool ignore_cdn_code;
    const char* expected;
  };
  // Read together, the rows give the search order: code store, build, asset-code store, flat
  // store. ignoreCdnCode takes just the first out of it, so m.ignored_store is served by the build
  // while m.ignored_asset still comes from its store. A module found nowhere gives "nil".
  const Case cases[] = {
      {"m.store_only", true, false, false, false, false, "store"},
      {"m.store_and_build", true, true, false, false, false, "store"},
      {"m.store_over_stores", true, false, true, true, false, "store"},
      {"m.ignored_store", true, true, false, false, true, "build"},
      {"m.ignored_store_only", true, false, false, false, true, "nil"},
      {"m.build_over_stores", false, true, true, true, false, "build"},
      {"m.asset_only", false, false, true, false, false, "asset"},
      {"m.asset_over_flat", false, false, true, true, false, "asset"},
      {"m.flat_only", false, false, false, true, false, "flat"},
      {"m.ignored_asset", false, false, true, false, true, "asset"},
      {"m.nowhere", false, false, false, false, false, "nil"},
      {"TopLevel", true, false, false, false, false, "store"},
  };
  auto manager = Boot("");
  // Each row has a module name of its own, because require keeps a loaded module by name and would
  // answer a repeated one without asking the loaders.
  for (const auto& c : cases) {
    // The code store and the build are addressed by this path, the asset-code and flat stores by
    // the dotted name itself.
    const std::string path = ModulePath(c.name);
    if (c.store) Store(CodeStoreFile(persistent_, path), "return 'store'");
    if (c.build) Ship(path, "return 'build'");
    if (c.asset) Store(AssetCodeStoreFile(persistent_, c.name), "return 'asset'");
    if (c.flat) Store(FlatStoreFile(persistent_, c.name), "return 'flat'");
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The configuration changes while the manager is running, so the loaders must look at
    // ignoreCdnCode at each require and not once at boot.
    UseConfig(c.ignore_cdn_code ? ", \"ignoreCdnCode\": true" : "");
    EXPECT_EQ(host_test::Eval(Env(manager), std::string("local ok, v = pcall(require, '") + c.name +
                                                "') return ok and v or nil"),
              c.expected);
  }
}

TEST_F(LuaManagerTest, NamesDifferingInCaseShareTheCodeStoreFileButNotAssetFolders) {
  // Stored once as a/b, this module must answer to both A.B and a.b. For asset code just the last
  // part of the name ignores case: Game.UI.PANEL finds the panel, while game.ui.Panel, with its
  // folder parts in another case, does not.
  Store(CodeStoreFile(persistent_, "a/b"), "return 'stored a.b'");
  Store(AssetCodeStoreFile(persistent_, "Game.UI.Panel"), "return 'panel'");
  auto manager = Boot("");
  EXPECT_EQ(host_test::Eval(Env(manager), "return require('A.B')"), "stored a.b");
  EXPECT_EQ(host_test::Eval(Env(manager), "return require('a.b')"), "stored a.b");
  EXPECT_EQ(host_test::Eval(Env(manager), "return require('Game.UI.PANEL')"), "panel");
  EXPECT_EQ(host_test::Eval(Env(manager), "return (pcall(require, 'game.ui.Panel'))"), "false");
}

TEST_F(LuaManagerTest, EmptyStoredFileIsAnEmptyModule) {
  // A file of no bytes counts as found, so the build's copy is not used in its place. A chunk that
  // returns nothing makes require give true.
  WriteFile(CodeStoreFile(persistent_, "empty"), "");
  Ship("empty", "return 'build copy'");
  auto manager = Boot("");
  EXPECT_EQ(host_test::Eval(Env(manager), "return require('empty')"), "true");
}

TEST_F(LuaManagerTest, StoredFileThatCannotBeReadFailsThatRequire) {
  // A folder stands where the module file should be, so the path exists but cannot be read. That
  // has to fail the require and not fall through to the copy in the build.
  fs::create_directories(CodeStoreFile(persistent_, "broken"));
  Ship("broken", "return 'build copy'");
  auto manager = Boot("");
  const std::string message =
      host_test::Eval(Env(manager), "local ok, e = pcall(require, 'broken') return e");
  EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
  // The failure stays within that one require; the environment goes on working.
  EXPECT_EQ(host_test::Eval(Env(manager), "return 'still running'"), "still running");
}

// A shipped module that is there but cannot be read fails its require; it is
// never replaced by a copy in the asset-code or flat store. A symbolic link to
// itself cannot be opened, even by root.
TEST_F(LuaManagerTest, ShippedModuleThatCannotBeReadFailsThatRequire) {
  fs::create_directories(resources_ / "m");
  fs::create_symlink("loop.lua", resources_ / "m/loop.lua");
  Store(AssetCodeStoreFile(persistent_, "m.loop"), "return 'asset copy'");
  Store(FlatStoreFile(persistent_, "m.loop"), "return 'flat copy'");
  auto manager = Boot("");
  // Puts the success flag in front of the error text, so that one returned string carries both for
  // the checks below.
  const std::string message = host_test::Eval(
      Env(manager), "local ok, e = pcall(require, 'm.loop') return tostring(ok)..' '..e");
  EXPECT_EQ(message.rfind("false", 0), 0u) << message;
  EXPECT_NE(message.find("cannot read"), std::string::npos) << message;
}

TEST_F(LuaManagerTest, ModuleCipheredWithAnotherKeyFailsToCompile) {
  const std::string other = "return 'x'";
  std::string garbled = other;
  // The first letter, 'r' or 0x72, becomes 0x28. Deciphering with the fixture's key then gives
  // noise and not the source, and Lua refuses to compile it, so a module under a foreign key ends
  // as an ordinary failed require.
  for (char& ch : garbled) ch = static_cast<char>(ch ^ 0x5a);  // not our key
  WriteFile(CodeStoreFile(persistent_, "foreign"), garbled);
  auto manager = Boot("");
  EXPECT_EQ(host_test::Eval(Env(manager), "return (pcall(require, 'foreign'))"), "false");
}

// ------------------------------------------------------------- shutdown

TEST_F(LuaManagerTest, ShutdownReleasesEverythingInOrder) {
  // A tween holding Lua functions: LuaDestroy still sees it, and the reset
  // after it releases them without calling any.
  auto manager = Boot(std::string(kNoteEntry) + R"(
    function LuaUpdate() end
    function LuaDestroy() Note("LuaDestroy, tweens " .. CS.Tweening.Tweens.TotalCount) end
    CS.Tweening.Tweens.To(function() return 0 end, function(v) end, 1, 10)
      :WhenKilled(function() Note("tween killed") end)
  )");
  manager->ActiveLua();
  auto note = Env(manager).GetFunction<void(std::string)>("Note");

  auto active = engine_->CreateObject("active");
  auto inactive = engine_->CreateObject("inactive");
  inactive->SetActive(false);
  auto detached = engine_->CreateDetachedObject("in no scene");
  // An active object, an inactive one and one outside any scene: the shutdown has to reach the
  // components of all three, not just those a normal lookup would find.
  for (auto& object : {active, inactive, detached}) {
    object->AddComponent<NotingDisposable>(object->Name())->note = note;
    object->AddComponent<NotingHandler>(object->Name())->note = note;
  }
  // The test's own reference counts as well. Without this the check for zero held references below
  // could not pass.
  note.Reset();

  // Disabling the component is enough to run the shutdown. The journal shows the order: all
  // disposals, then all event handlers cleared, then LuaDestroy, which can still see the one
  // tween. The environment itself stays open until the owner is destroyed.
  manager->SetEnabled(false);
  EXPECT_EQ(Journal(),
            (Entries{"dispose active", "dispose inactive", "dispose in no scene", "clear active",
                     "clear inactive", "clear in no scene", "LuaDestroy, tweens 1"}));
  EXPECT_EQ(tweening::Tweens::TotalCount(), 0);
  EXPECT_FALSE(manager->LuaUpdate || manager->LuaDestroy || manager->LuaFixedUpdate ||
               manager->LuaApplicationPause || manager->CreateLuaComponent);
  EXPECT_EQ(Env(manager).HeldReferences(), 0u);

  Journal().clear();
  engine_->Step();  // disabled: nothing reaches Lua
  engine::LogCapture log;
  // Destroying after disabling closes the environment without repeating the release steps, so the
  // journal stays empty.
  engine_->Destroy(manager->Owner());
  EXPECT_EQ(manager->LuaEnvironment(), nullptr);
  // The streamed entry is evaluated just when the check fails, so it is not read from an empty
  // list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LuaManagerTest, OneFailingReleaseDoesNotStopTheOthers) {
  auto manager = Boot(std::string(kNoteEntry) + "function LuaDestroy() Note('LuaDestroy') end");
  manager->ActiveLua();
  // Created before the good one, so that its throw comes while another component still waits to be
  // released.
  engine_->CreateObject("bad")->AddComponent<FailingDisposable>();
  auto good = engine_->CreateObject("good")->AddComponent<NotingDisposable>("good");
  good->note = Env(manager).GetFunction<void(std::string)>("Note");
  engine::LogCapture log;
  manager->SetEnabled(false);
  EXPECT_EQ(Journal(), (Entries{"dispose good", "LuaDestroy"}));
  EXPECT_TRUE(log.Contains("release failed"));
}

TEST_F(LuaManagerTest, DestroyStepsOfTheBasesRelease) {
  auto manager = Boot(kNoteEntry);
  manager->ActiveLua();
  auto object = engine_->CreateObject("panel");
  auto note = Env(manager).GetFunction<void(std::string)>("Note");
  object->AddComponent<NotingDisposable>("panel")->note = note;
  object->AddComponent<NotingHandler>("panel")->note = note;
  // Given up before the object is destroyed, so that the final count reflects what the components
  // hold and nothing of the test's own.
  note.Reset();
  // The manager is not involved here: destroying a single object makes its components release
  // their Lua functions themselves, through the same two methods that the shutdown calls.
  engine_->Destroy(*object);
  EXPECT_EQ(Journal(), (Entries{"dispose panel", "clear panel"}));
  EXPECT_EQ(Env(manager).HeldReferences(), 0u);
}

TEST_F(LuaManagerTest, EnvironmentIsClosedEvenWhenReferencesAreStillHeld) {
  auto manager = Boot(kNoteEntry);
  manager->ActiveLua();
  auto hoarder = engine_->CreateDetachedObject("hoarder")->AddComponent<Hoarder>();
  // Never reset, unlike the notes in the other tests. The environment refuses to be disposed while
  // it is held, which must be logged but must not keep the manager from letting go of the
  // environment.
  hoarder->note = Env(manager).GetFunction<void(std::string)>("Note");
  engine::LogCapture log;
  engine_->Destroy(manager->Owner());
  EXPECT_EQ(manager->LuaEnvironment(), nullptr);
  EXPECT_TRUE(log.Contains("cannot be disposed")) << "the refusal is reported";
  // Calling through the leftover reference has to raise an error in C++ without reaching the
  // closed Lua state, so the journal stays empty.
  EXPECT_THROW(hoarder->note("late"), scripting::ScriptError) << "a dead reference, no crash";
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LuaManagerTest, QuitShutsDownThroughTheSameSteps) {
  auto manager = Boot(std::string(kNoteEntry) + "function LuaDestroy() Note('LuaDestroy') end");
  manager->ActiveLua();
  engine::LogCapture log;
  // The test neither disables nor destroys the manager itself. Quitting alone must run LuaDestroy
  // exactly once and close the environment, without logging an error.
  engine_->Quit();
  EXPECT_EQ(Journal(), Entries{"LuaDestroy"});
  EXPECT_EQ(manager->LuaEnvironment(), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace host
