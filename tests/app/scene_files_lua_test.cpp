// Prefabs and scenes as a game uses them: shipped ciphered with the code in a
// build folder, had by name from Lua, made with Instantiate, with Lua
// components placed by module once the entry script has run, and written
// back as the same file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "engine/io/atomic_file.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/crypt.h"
#include "host/lua_manager.h"
#include "tests/support/lua_eval.h"
#include "tests/support/png_encode.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Prefab text for a Row with an image, a 200 by 40 rectangle, a Lua component and one Label child.
// It is both the input and the expected output: tests compare SceneFile.Write with it byte for
// byte. Key order, two-space indents and the closing newline must therefore stay exactly as the
// writer makes them, and a value the writer leaves out must not be added here.
const char* const kRowPrefab = R"({
  "format": "m3scene 1",
  "objects": [
    {
      "name": "Row",
      "components": [
        {
          "kind": "Engine.UI.Image",
          "sprite": "Textures/dot"
        },
        {
          "kind": "Engine.UI.UIRectangle",
          "sizeDelta": [200, 40]
        },
        {
          "lua": "game.row"
        }
      ],
      "children": [
        {
          "name": "Label",
          "components": [
            {
              "kind": "Engine.UI.Text",
              "text": "Level"
            }
          ]
        }
      ]
    }
  ]
}
)";

// Returned as the module table of game.row. The tests pass that same table, had through require,
// to GetLuaComponent, so the table's identity is what links the prefab's "lua" entry to the live
// component.
const char* const kRowModule = R"(
local Row = {}
function Row.Start(self) self.started = true end
return Row
)";

// The entry script's CreateLuaComponent: a behaviour table per component
// that knows its scene object.
const char* const kEntry = R"(
function CreateLuaComponent(object, class)
  local behaviour = setmetatable({sceneObject = object}, {__index = class})
  behaviour.Start = function() behaviour.started = true end
  return behaviour
end
)";

// Builds a small game folder on disk, boots the runner's scene on it and talks to it through Lua.
// Tests call ActiveLua themselves, because some of them check what happens before the entry script
// has run.
class SceneFilesLuaTest : public ::testing::Test {
 protected:
  // The config and the entry script are written before the folder is loaded, and the resources
  // before the engine starts. The log sink comes last, so lines_ holds what is logged after the
  // boot.
  SceneFilesLuaTest() {
    fs::copy_file(fs::path(M3_DEMO_DIR) / "config.json", dir_ / "config.json");
    Write("entry.lua", kEntry);
    host::BuildConfig::LoadFromBuildFolder(dir_.Path());
    Ship("game/row.lua", kRowModule);
    Ship("ui/Row.prefab.json", kRowPrefab);
    fs::create_directories(dir_ / "resources" / "Textures");
    Write("resources/Textures/dot.png", testsupport::EncodePng(2, 2, 255, 255, 255, 255));
    engine::EngineOptions options;
    options.persistent_data_folder = dir_ / "data";
    options.resource_root = dir_ / "resources";
    engine_ = std::make_unique<engine::Engine>(options);
    app::BuildBootScene(*engine_, dir_.Path());
    sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) { lines_ += e.text + "\n"; });
  }
  // The sink captures this, so it has to go before the fixture does. The engine is destroyed while
  // the build config is still the one it started with; the config is static state and is put back
  // for the next test.
  ~SceneFilesLuaTest() override {
    engine::Log::RemoveSink(sink_);
    engine_.reset();
    host::BuildConfig::ResetToDefaults();
  }

  // The name is relative to the temporary folder and missing parents are created. Binary mode
  // keeps ciphered bytes and PNG data from newline translation. The stream is a temporary, so the
  // file is closed by the end of the statement and can be read straight away.
  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // As m3pack build ships code: ciphered into the build's resources.
  void Ship(const std::string& name, const std::string& text) {
    Write("resources/" + name, host::Crypt::CryptBytes(text));
  }

  // Looked up on each call rather than kept, because a derived fixture replaces the engine after
  // this constructor has run.
  scripting::LuaEnvironment& Env() { return *host::LuaManager::Instance()->LuaEnvironment(); }
  // Gives the value of one Lua expression as text, so a boolean is compared with "true". Results
  // that a later Eval needs must be left by Run in Lua globals, as a local ends with its chunk.
  std::string Eval(const std::string& code) { return testsupport::LuaText(Env(), code); }
  void Run(const std::string& code) { testsupport::RunLua(Env(), code); }

  testsupport::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  int sink_ = 0;
  std::string lines_;
};

TEST_F(SceneFilesLuaTest, APrefabMadeFromLuaHasItsTreeItsSettingsAndItsLuaComponent) {
  // With the entry script already run, the Lua component is there as soon as Instantiate returns;
  // no Step is needed before the checks below.
  host::LuaManager::Instance()->ActiveLua();
  Run(R"(
    local E = CS.Engine
    prefab = E.Resources.LoadPrefab("ui/Row")
    row = E.Object.Instantiate(prefab, E.SceneObject.Find("Canvas"))
  )");
  EXPECT_EQ(Eval("row.name"), "Row");
  EXPECT_EQ(Eval("row.parent.name"), "Canvas");
  EXPECT_EQ(Eval("row:GetComponent(CS.Engine.UI.Image).sprite.name"), "Textures/dot");
  EXPECT_EQ(Eval("row:FindChild('Label'):GetComponent(CS.Engine.UI.Text).text"), "Level");
  EXPECT_EQ(Eval("row:GetLuaComponent(require('game.row')) ~= nil"), "true");
  // Written back, the tree is the prefab file itself.
  EXPECT_EQ(Eval("CS.Engine.SceneFile.Write(row)"), kRowPrefab);
  // A second copy is independent of the first.
  Run("second = CS.Engine.Object.Instantiate(prefab)");
  EXPECT_EQ(Eval("second ~= row and second.parent == nil"), "true");
}

TEST_F(SceneFilesLuaTest, LuaComponentsWaitForTheEntryScript) {
  // Made before ActiveLua: the tree exists, but its Lua component is held back. The next line's
  // require already works at this point, so the nil there means the component is absent, not the
  // module.
  Run("early = CS.Engine.Object.Instantiate(CS.Engine.Resources.LoadPrefab('ui/Row'))");
  EXPECT_EQ(Eval("early:GetLuaComponent(require('game.row')) == nil"), "true");
  host::LuaManager::Instance()->ActiveLua();
  engine_->Step();
  engine_->Step();
  EXPECT_EQ(Eval("early:GetLuaComponent(require('game.row')) ~= nil"), "true");
}

TEST_F(SceneFilesLuaTest, MissingOrBadPrefabsSayWhich) {
  // A missing prefab is no Lua error: the call returns nil and the log names both what was asked
  // for and the file looked for.
  EXPECT_EQ(Eval("CS.Engine.Resources.LoadPrefab('ui/None') == nil"), "true");
  EXPECT_NE(lines_.find("no prefab named \"ui/None\" (ui/None.prefab.json)"), std::string::npos)
      << lines_;
  // This file is well formed and names a module that does not exist. LoadPrefab accepts it and
  // Instantiate raises the error, even though the entry script has not run. The message leads from
  // the file to the object, the component's index and the key.
  Ship("ui/Bad.prefab.json", R"({"format": "m3scene 1", "objects": [
      {"name": "Bad", "components": [{"lua": "game.missing"}]}]})");
  Run("bad = CS.Engine.Resources.LoadPrefab('ui/Bad')");
  const std::string error = testsupport::LuaErrorOf(Env(), "CS.Engine.Object.Instantiate(bad)");
  EXPECT_NE(
      error.find("ui/Bad.prefab.json: Bad: components[0].lua: module 'game.missing' not found"),
      std::string::npos)
      << error;
  // The failed Instantiate leaves no half-made object behind.
  EXPECT_EQ(Eval("CS.Engine.SceneObject.Find('Bad') == nil"), "true");
}

TEST_F(SceneFilesLuaTest, AScenesFileIsLoadedByName) {
  Ship("Level.scene.json", R"({"format": "m3scene 1", "objects": [
      {"name": "Board"}, {"name": "Panel", "active": false}]})");
  // The listener is added before the load is asked for, so the event cannot be missed. It appends
  // scene names, which makes loaded[1] the first scene reported.
  Run(R"(
    loaded = {}
    CS.Engine.SceneManager.sceneLoaded:AddListener(function(scene, mode)
      loaded[#loaded + 1] = scene.name
    end)
    operation = CS.Engine.SceneManager.LoadSceneAsync("Level")
  )");
  engine_->Step();
  engine_->Step();
  EXPECT_EQ(Eval("loaded[1]"), "Level");
  EXPECT_EQ(Eval("CS.Engine.SceneObject.Find('Board') ~= nil"), "true");
  // An unknown scene raises a Lua error, unlike an unknown prefab, which gives nil.
  EXPECT_NE(testsupport::LuaErrorOf(Env(), "CS.Engine.SceneManager.LoadScene('NoSuchLevel')")
                .find("no scene is named \"NoSuchLevel\""),
            std::string::npos);
}

// With a source folder (--source) scene files come from it as the modules
// do, plain; names that leave the folder find nothing.
class SourceFolderSceneFilesTest : public SceneFilesLuaTest {
 protected:
  // Runs after the base constructor, so a first engine is already up and is replaced by one that
  // starts with the source folder in use. The log sink is not tied to the engine and stays
  // registered.
  void SetUp() override {
    fs::create_directories(dir_ / "src" / "ui");
    fs::create_directories(dir_ / "src" / "game");
    std::ofstream(dir_ / "src" / "ui" / "Row.prefab.json") << kRowPrefab;
    std::ofstream(dir_ / "src" / "game" / "row.lua") << kRowModule;
    // Lies one level above src, so '../Outside' points at a real file. The nil expected for it
    // then shows that the name is refused, not that nothing is there.
    std::ofstream(dir_ / "Outside.prefab.json") << kRowPrefab;
    host::LuaManager::UseSourceFolder(std::make_shared<host::SourceFolderLoader>(dir_ / "src"));
    // Reset first on purpose: assigning the new engine directly would construct it while the old
    // one was still alive.
    engine_.reset();
    engine::EngineOptions options;
    options.persistent_data_folder = dir_ / "data";
    options.resource_root = dir_ / "resources";
    engine_ = std::make_unique<engine::Engine>(options);
    app::BuildBootScene(*engine_, dir_.Path());
  }
  // The source folder is static state; left set, it would point later tests at a temporary folder
  // that is gone.
  void TearDown() override { host::LuaManager::UseSourceFolder(nullptr); }
};

TEST_F(SourceFolderSceneFilesTest, PrefabsComeFromTheSourceFolderPlain) {
  host::LuaManager::Instance()->ActiveLua();
  Run("row = CS.Engine.Object.Instantiate(CS.Engine.Resources.LoadPrefab('ui/Row'))");
  EXPECT_EQ(Eval("CS.Engine.SceneFile.Write(row)"), kRowPrefab);
  EXPECT_EQ(Eval("CS.Engine.Resources.LoadPrefab('../Outside') == nil"), "true");
}

// The format README's example is a prefab the shell reads and writes back
// unchanged.
TEST_F(SceneFilesLuaTest, TheFormatReadmesExampleIsAPrefabWrittenBackAsItIs) {
  std::ifstream readme(fs::path(M3_DEMO_DIR).parent_path() / "engine/scene_data/README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), {});
  const size_t example = text.find("## Example");
  ASSERT_NE(example, std::string::npos);
  // The search starts at the heading, which skips earlier code blocks. The 8 is the length of the
  // opening fence: three backticks, "json" and a newline. The cut ends just before the closing
  // fence and keeps the last newline, which the exact comparison below needs.
  const size_t start = text.find("```json\n", example) + 8;
  const std::string json = text.substr(start, text.find("```", start) - start);
  Ship("ui/Example.prefab.json", json);
  // An empty table is enough for a module here, since the written file carries a component's
  // module name and not its contents.
  Ship("game/level_row.lua", "return {}");
  Write("resources/Textures/demo/gem.png", testsupport::EncodePng(4, 4, 200, 30, 90, 255));
  host::LuaManager::Instance()->ActiveLua();
  Run("example = CS.Engine.Object.Instantiate(CS.Engine.Resources.LoadPrefab('ui/Example'))");
  EXPECT_EQ(Eval("CS.Engine.SceneFile.Write(example)"), json);
}

}  // namespace
