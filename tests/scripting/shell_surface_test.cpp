// Every metamethod of every host type the shell registers, given every kind
// of value: a hostile script reaching them through debug.getmetatable gets
// Lua errors, never memory it should not touch.

#include <gmock/gmock.h>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/scripting/metamethod_fuzz.h"
#include "tests/scripting/test_types.h"
#include "tests/support/temp_dir.h"

namespace scripting_test {
namespace {

using ::testing::HasSubstr;

class ShellSurfaceTest : public LuaTest {
 protected:
  void SetUp() override {
    app::RegisterLuaTypes();
    LuaTest::SetUp();
  }
};

// The shell's types with an engine to make scene objects in and run frames.
class ShellSurfaceEngineTest : public ShellSurfaceTest {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    engine::EngineOptions options;
    options.persistent_data_folder = folder_.Path() / "data";
    options.resource_root = folder_.Path() / "resources";
    engine_ = std::make_unique<engine::Engine>(options);
    ShellSurfaceTest::SetUp();
  }
  void TearDown() override {
    ShellSurfaceTest::TearDown();
    engine_.reset();
  }

  testsupport::TempDir folder_;
  std::unique_ptr<engine::Engine> engine_;
};

// Each of these once handed the host a null object that it then used.
TEST_F(ShellSurfaceEngineTest, NilWhereTheHostNeedsAnObjectIsALuaErrorNamingTheMember) {
  Run(R"(
    local E = CS.Engine
    UI = E.UI
    transform = E.SceneObject("a").transform
    local root = E.SceneObject("Canvas")
    root:AddComponent(UI.Canvas)
    local box = E.SceneObject("Dropdown", root)
    box:AddComponent(UI.UIRectangle)
    dropdown = box:AddComponent(UI.Dropdown)
  )");
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"transform:LookAt(nil)", "no form of 'Engine.Transform.LookAt' takes (nil)"},
      {"CS.Engine.AssetBundleLoading.LoadAssetAsync(nil, 'x')",
       "bad argument #1 to 'Engine.AssetBundleLoading.LoadAssetAsync' (Engine.AssetBundle "
       "expected, got nil)"},
      {"CS.Engine.AssetBundleLoading.LoadAllAssetsAsync(nil)",
       "bad argument #1 to 'Engine.AssetBundleLoading.LoadAllAssetsAsync'"},
      {"dropdown.options:Add(nil)", "(Engine.UI.DropdownOption expected, got nil)"},
      {"dropdown:AddOptions({UI.DropdownOption('a'), nil, UI.DropdownOption('b')})",
       "no form of 'Engine.UI.Dropdown.AddOptions' takes (table)"},
      {"CS.Tweening.Shortcuts.TweenPosition(nil, CS.Engine.Vector3(), 1)",
       "no form of 'Tweening.Shortcuts.TweenPosition' takes (nil, "},
  };
  for (const Case& c : cases) EXPECT_THAT(LuaErrorOf(c.code), HasSubstr(c.expected)) << c.code;
  // What the failed calls would have left behind: the frame that runs the
  // loads and the list the dropdown shows.
  engine_->Step();
  Run("dropdown:Show()");
  EXPECT_EQ(Eval<int>("dropdown.options.Count"), 0);
}

// Where the host takes null by design, nil still reaches it.
TEST_F(ShellSurfaceEngineTest, NilWhereTheHostTakesNoObjectIsAccepted) {
  Run(R"(
    local E = CS.Engine
    parent = E.SceneObject("parent")
    child = E.SceneObject("child", parent)
  )");
  EXPECT_TRUE(Eval<bool>("CS.EngineObjectExtention.IsNull(nil)"));
  EXPECT_TRUE(Eval<bool>("child.transform:SetParent(nil) return child.parent == nil"));
  EXPECT_TRUE(Eval<bool>("child.parent = parent child.parent = nil return child.parent == nil"));
  EXPECT_TRUE(Eval<bool>("return CS.Engine.SceneObject('root', nil).parent == nil"));
  EXPECT_EQ(Eval<int>("CS.Tweening.Tweens.Kill(nil)"), 0);
}

TEST_F(ShellSurfaceTest, AnObjectFinaliserGivenAnEnumerationValueIsABadSelf) {
  EXPECT_THAT(LuaErrorOf("getmetatable(CS.Tavik.Net.HeaderCollection()).__gc("
                         "CS.ChannelAdResult.SUCCESS)"),
              HasSubstr("attempt to index a boolean value"));
  EXPECT_THAT(LuaErrorOf("debug.getmetatable(CS.Tavik.Net.HeaderCollection()).__gc("
                         "CS.ChannelAdResult.SUCCESS)"),
              HasSubstr("bad self for '__gc' of 'Tavik.Net.HeaderCollection' "
                        "(Tavik.Net.HeaderCollection expected, got ChannelAdResult)"));
}

TEST_F(ShellSurfaceTest, EveryMetamethodTakesEveryKindOfValueWithoutHarm) {
  const size_t calls = CallEveryMetamethod(
      *env, TestTypeSamples("CS.Tavik.Net.HeaderCollection(), CS.Tavik.Net.LuaRequest(), "
                            "CS.Tavik.Net.Header('a', 'b'), CS.ChannelAdResult.SUCCESS, "
                            "CS.CSMatchPatternInfo(), CS.Crypt, CS.GameCoreConfig, "
                            "CS.Tavik.Net.HeaderCollection():Names(), "
                            // Operands for the value operators, each of its own type.
                            "CS.Engine.Vector3(1, 2, 3), CS.Engine.Vector2(1, 2), "
                            "CS.Engine.Color(1, 0, 0), CS.Engine.AnimationCurve(), "));
  EXPECT_GT(calls, 100000u) << calls;
  env->CollectGarbage();
  env->Tick();
  EXPECT_EQ(Eval<int>("CS.Tavik.Net.HeaderCollection().Count"), 0);
}

}  // namespace
}  // namespace scripting_test
