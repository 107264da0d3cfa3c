// Every metamethod of every host type the shell registers, given every kind
// of value: a hostile script reaching them through debug.getmetatable gets
// Lua errors, never memory it should not touch.

#include <gmock/gmock.h>

#include <filesystem>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/scripting/member_fuzz.h"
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

// Objects for the member fuzz: the test types' samples, a canvas, and one
// component of every kind Lua may add, each on a scene object of its own.
std::string ShellSamples() {
  return R"((function()
    local E = CS.Engine
    local values = table.pack()
    local function keep(v) values.n = values.n + 1 values[values.n] = v end
    local canvas = E.SceneObject("Fuzz Canvas")
    keep(canvas:AddComponent(E.UI.Canvas))
    for _, name in ipairs(__fuzz_types) do
      pcall(function()
        local t = CS
        for part in name:gmatch("[^.]+") do t = t[part] end
        local object = E.SceneObject("Fuzz " .. name, canvas)
        keep(object:AddComponent(t))
      end)
    end
    -- Objects no constructor without arguments gives.
    local Library, Skeletal = CS.Library, CS.Skeletal
    local made = {
      function() return E.Vector2(1, 2) end,
      function() return E.Vector3(1, 2, 3) end,
      function() return E.Color(1, 0, 0, 1) end,
      function() return E.Rect(0, 0, 1, 1) end,
      function() return E.Ray(E.Vector3(), E.Vector3(0, 0, 1)) end,
      function() return E.Material(E.Shader.Find("Default")) end,
      function() return CS.Tweening.Tweens.Sequence() end,
      function() return CS.AudioEvents.RuntimeManager.CreateInstance("event:/fuzz") end,
      function() return CS.AudioEvents.RuntimeManager.GetBus("bus:/") end,
      function() return CS.Tavik.Net.HttpRequest("GET", "http://127.0.0.1:9/") end,
      function()
        Library.Directory.CreateDirectory("zipped")
        Library.File.WriteAllText("zipped/a.txt", "a")
        Library.ZipArchive.CreateFromDirectory("zipped", "a.zip")
        return Library.ZipArchive.Open("a.zip")
      end,
      function()
        local asset = Skeletal.SkeletonDataAsset("fuzz", '{"format": 1, "name": "s", ' ..
          '"bones": [{"name": "root"}, {"name": "b", "parent": "root", "length": 2}], ' ..
          '"animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, ' ..
          '{"time": 1, "angle": 90}]}}}}}')
        local data = asset:GetSkeletonData()
        local state = Skeletal.AnimationState(asset:GetAnimationStateData())
        return asset, data, Skeletal.Skeleton(data), state, data:FindAnimation("a"),
          state:SetAnimation(0, "a", true)
      end,
    }
    for _, make in ipairs(made) do
      local results = table.pack(pcall(make))
      for i = 2, results.n do keep(results[i]) end
    end
    local samples = )" +
         TestTypeSamples() + R"(
    for i = 1, samples.n do keep(samples[i]) end
    return values
  end)())";
}

// Every constructor, function and method of every type the shell registers,
// given nil and wrong values: Lua errors or results, never harm. Files the
// calls write land in a folder of the test's own.
TEST_F(ShellSurfaceEngineTest, EveryMemberTakesNilAndWrongValuesWithoutHarm) {
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::create_directories(folder_.Path() / "work");
  std::filesystem::current_path(folder_.Path() / "work");
  MemberFuzzCounts counts;
  try {
    // Between the two rounds, and after them: the frames that run what the
    // calls left for later (loads, destroys, tweens, callbacks).
    auto frames = [this] {
      for (int frame = 0; frame < 3; ++frame) engine_->Step();
    };
    counts = CallEveryMember(*env, ShellSamples(), frames);
    frames();
  } catch (...) {
    std::filesystem::current_path(working);
    throw;
  }
  std::filesystem::current_path(working);
  EXPECT_GT(counts.calls, 20000u) << counts.calls;
  EXPECT_GT(counts.fitted_forms * 10, counts.forms * 8)
      << counts.fitted_forms << " of " << counts.forms << " forms given fitting arguments";
  // Left out: the boot scene's managers and what needs files of their kinds.
  EXPECT_LT(counts.skipped_methods * 10, counts.forms) << counts.skipped_methods;
  env->CollectGarbage();
  env->Tick();
  EXPECT_EQ(Eval<int>("CS.Tavik.Net.HeaderCollection().Count"), 0);  // the state still works
}

}  // namespace
}  // namespace scripting_test
