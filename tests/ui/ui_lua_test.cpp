// The scroll view, the curve asset and IsNull as the Lua game code uses them.

#include "ui/ui_lua.h"
#include "luabridge/luabridge_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/assets_lua.h"
#include "engine/assets/bundle_assets.h"
#include "engine/log.h"
#include "scripting/scripting.h"
#include "tests/ui/scroll_view_fixture.h"
#include "ui/curve_asset.h"

namespace uitest {
namespace {

// Reuses the C++ fixture's view and geometry, but leaves the data functions and the template for
// each script to set through the globals `view` and `template`.
class UILuaTest : public ScrollViewTest {
 protected:
  UILuaTest() {
    assets::RegisterLuaTypes();     // bundle assets
    luabridge::RegisterLuaTypes();  // values (curves, vectors) and UI rectangles
    ui::RegisterLuaTypes();
    env_ = std::make_unique<scripting::LuaEnvironment>();
    Build(ItemLayoutType::Vertical, {200, 350});
    // Build installed the recording C++ functions and the template. Clearing them means that
    // whatever the view shows later was supplied by Lua; the fixture's call records stay empty
    // here.
    view_->SetUpdateFunc(nullptr);
    view_->SetItemSizeFunc(nullptr);
    view_->SetItemCountFunc(nullptr);
    view_->itemTemplate = nullptr;
    env_->SetGlobal("view", view_);
    env_->SetGlobal("template", template_);
  }
  ~UILuaTest() override {
    // Members of this class are destroyed before those of the base, so without this line env_
    // would go first, while the view in engine_ still held functions of that Lua state.
    engine_.Reset();  // the view lets go of its Lua functions first
    env_.reset();
  }
  // Each call runs its own chunk, so scripts share values through globals; a `local` is gone when
  // the call ends.
  void Run(const std::string& code) { env_->DoString(code, "test"); }
  // The result is compared as text, so number types show: a Lua float reads "103.0", an integer
  // "1", and nil reads "nil". When an expression gives several values, as pcall does, tostring
  // uses just the first.
  std::string Eval(const std::string& expression) {
    Run("__result = tostring(" + expression + ")");
    return env_->GetGlobal<std::string>("__result");
  }

  std::unique_ptr<scripting::LuaEnvironment> env_;
};

TEST_F(UILuaTest, LuaFillsAScrollViewThroughItsThreeFunctions) {
  Run(R"(
    seen, kinds = {}, {}
    view.itemTemplate = template
    view:SetItemCountFunc(function() return 100 end)
    view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(200, 100 + i) end)
    view:SetUpdateFunc(function(i, item)
      seen[#seen + 1] = i
      kinds[#kinds + 1] = math.type(i) .. " " .. tostring(debug.getmetatable(item).__name)
      last = item
    end)
    view:UpdateData()
  )");
  EXPECT_EQ(Eval("#seen"), "0");  // one frame later
  Frame();
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "0,1,2,3");
  EXPECT_EQ(Eval("kinds[1]"), "integer Engine.UI.UIRectangle");
  // Items 0 to 2 take 100 + 101 + 102 = 303, so item 3 starts inside the 350 high view and ends
  // below it, at 406.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  // Sizes come from Lua: item 3 is 103 high, 100 + 101 + 102 below the top.
  EXPECT_EQ(view_->ManagedItems()[3].rect, (engine::Rect{0, -406, 200, 103}));
  EXPECT_EQ(Eval("last.sizeDelta.y"), "103.0");
  EXPECT_EQ(Eval("last:IsNull()"), "false");
  // rawequal bypasses any __eq metamethod, so reading the property must give back the very same
  // Lua object.
  EXPECT_EQ(Eval("rawequal(view.itemTemplate, template)"), "true");

  // The view's lower edge moves from 350 to 410, past item 4's top at 406, while item 0 still
  // reaches 40 into the view. So item 4 is the one new item to fill.
  Move({0, 60});
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "0,1,2,3,4");
}

TEST_F(UILuaTest, RequestsFromLuaInOneFrameMakeOneUpdate) {
  Run(R"(
    counted = 0
    view.itemTemplate = template
    view:SetItemCountFunc(function() counted = counted + 1 return 10 end)
    view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(100, 100) end)
    view:SetUpdateFunc(function(i, item) end)
    view:UpdateDataIncrementally()
    view:UpdateData()
    view:UpdateData()
  )");
  Frame();
  // A second frame would reveal a further update if the three requests had been queued separately.
  Frame();
  EXPECT_EQ(Eval("counted"), "1");
}

TEST_F(UILuaTest, ALuaErrorInTheDelayedUpdateIsLoggedAndClearsThePendingFlag) {
  Run(R"(
    calls = 0
    view.itemTemplate = template
    view:SetItemCountFunc(function()
      calls = calls + 1
      if calls == 1 then error("the list is not loaded") end
      return 3
    end)
    view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(100, 100) end)
    view:SetUpdateFunc(function(i, item) end)
    view:UpdateData()
  )");
  engine::LogCapture log;
  // The error raised in the count function must end up in the log and not escape from Step.
  Frame();
  EXPECT_TRUE(log.Contains("the list is not loaded"));
  EXPECT_FALSE(view_->UpdatePending());
  EXPECT_TRUE(Shown().empty());
  Run("view:UpdateData()");
  Frame();
  // The second call of the count function returns 3, and three items of 100 fit into the view's
  // 350.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
}

TEST_F(UILuaTest, ALuaErrorDuringAContentMoveEndsThatStepOnly) {
  Run(R"(
    view.itemTemplate = template
    view:SetItemCountFunc(function() return 100 end)
    view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(100, 100) end)
    view:SetUpdateFunc(function(i, item) if i == 4 then error("bad row " .. i) end end)
    view:UpdateData()
  )");
  Frame();
  engine::LogCapture log;
  // The lower edge reaches 410 and item 4 starts at 400, so this move asks Lua to fill item 4,
  // which raises the error.
  Move({0, 60});
  EXPECT_TRUE(log.Contains("bad row 4"));
  EXPECT_TRUE(log.Contains("ScrollView content move"));
  // Item 4 is not left half shown: its record holds no object after the failed fill, and the items
  // already in view keep theirs.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(view_->Pool()->FreeCount(), 1u);  // the object for item 4 went back
  // A size of the wrong kind is refused with an error, not used.
  Run("view:SetItemSizeFunc(function(i) return 'tall' end) view:UpdateData()");
  Frame();
  // One error from the move and one from the refused size, so neither failure is logged twice.
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(UILuaTest, IsNullIsAMemberOfEveryEngineObjectAndTakesNil) {
  auto asset = std::make_shared<ui::CurveAsset>();
  env_->SetGlobal("asset", asset);
  // Registered elsewhere: a bundle's asset, through its engine-object base.
  env_->SetGlobal("bundled", std::make_shared<engine::BundleCurve>("fade", engine::Curve{}));
  EXPECT_EQ(Eval("bundled:IsNull()"), "false");
  EXPECT_EQ(Eval("view:IsNull()"), "false");
  EXPECT_EQ(Eval("template:IsNull()"), "false");
  EXPECT_EQ(Eval("asset:IsNull()"), "false");
  // nil has no methods to call, so the static form is the one that can take it.
  EXPECT_EQ(Eval("CS.EngineObjectExtention.IsNull(nil)"), "true");
  EXPECT_EQ(Eval("CS.EngineObjectExtention.IsNull(view)"), "false");
  // Destroys the scene object that owns the template's rectangle; the rectangle the Lua global
  // refers to goes with it.
  engine_->Destroy(template_->Owner());
  // The Lua reference is not nil, but the object behind it is gone.
  EXPECT_EQ(Eval("template ~= nil"), "true");
  EXPECT_EQ(Eval("template:IsNull()"), "true");
  EXPECT_EQ(Eval("CS.EngineObjectExtention.IsNull(template)"), "true");
  // Here the component itself is destroyed, not its scene object.
  engine_->Destroy(*view_);
  EXPECT_EQ(Eval("view:IsNull()"), "true");
}

// Destroying an asset releases it: every Lua reference then reports IsNull,
// still has its name, and any other use is a Lua error.
TEST_F(UILuaTest, ADestroyedAssetIsNullAndItsUseALuaError) {
  env_->SetGlobal("bundled", std::make_shared<engine::BundleText>("notes", "some text"));
  // One row per kind of asset. `kind` is the type name expected in the error message, `make` is
  // spliced in after "a = ", and `use` becomes the body of a Lua function, which is why it starts
  // with `return`.
  struct Case {
    const char* kind;
    const char* make;  // an expression giving the asset
    const char* use;   // a use of `a`
  };
  const Case cases[] = {
      {"Engine.Texture", "CS.Engine.Texture(4, 2)", "return a.width"},
      {"Engine.RenderTexture", "CS.Engine.RenderTexture(4, 2)", "return a:IsCreated()"},
      {"Engine.Sprite",
       "CS.Engine.Sprite.Create(CS.Engine.Texture(4, 2), CS.Engine.Rect(0, 0, 4, 2))",
       "return a.texture"},
      {"Engine.Material", "CS.Engine.Material(CS.Engine.Shader.Find('UI'))", "return a.color"},
      {"Engine.AudioClip", "CS.Engine.AudioClip.Create('beep', 100, 1, 100)", "return a.length"},
      {"Engine.Mesh", "CS.Engine.Mesh()", "return a.vertexCount"},
      {"CurveAsset", "CS.CurveAsset()", "return a.curve"},
      {"Engine.BundleText", "bundled", "return a.text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Two globals refer to one asset: it is destroyed through `other` and examined through `a`, so
    // the state must belong to the asset and not to one reference.
    Run(std::string("a = ") + c.make + "  other = a");
    ASSERT_EQ(Eval("a:IsNull()"), "false");
    // The same use has to succeed first; otherwise a mistake in the expression could pass for the
    // error expected after the destruction.
    EXPECT_EQ(Eval("pcall(function() " + std::string(c.use) + " end)"), "true");
    Run("CS.Engine.Object.Destroy(other)");
    EXPECT_EQ(Eval("a:IsNull()"), "true");
    EXPECT_EQ(Eval("CS.EngineObjectExtention.IsNull(a)"), "true");
    EXPECT_EQ(Eval("type(a.name)"), "string");
    Run("CS.Engine.Object.Destroy(a)");  // again: nothing more happens
    // pcall's results go to globals because the checks below run as separate chunks.
    Run(std::string("ok, e = pcall(function() ") + c.use + " end)");
    EXPECT_EQ(Eval("ok"), "false");
    EXPECT_NE(Eval("e").find(std::string("this ") + c.kind + " was destroyed"), std::string::npos)
        << Eval("e");
  }
  // A destroyed asset handed to a live object is refused too.
  Run(R"(
    texture = CS.Engine.Texture(4, 2)
    CS.Engine.Object.Destroy(texture)
    ok, e = pcall(CS.Engine.Sprite.Create, texture, CS.Engine.Rect(0, 0, 4, 2))
  )");
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_NE(Eval("e").find("this Engine.Texture was destroyed"), std::string::npos) << Eval("e");
  Run("a, other, texture, e = nil, nil, nil, nil");
}

TEST_F(UILuaTest, AnFpsDisplayIsAComponentLuaAddsAndFinds) {
  Run(R"(
    obj = CS.Engine.SceneObject("fps")
    fps = obj:AddComponent(CS.FpsDisplay)
  )");
  EXPECT_EQ(Eval("obj:GetComponent(CS.FpsDisplay) == fps"), "true");
  // The lookup also finds the component through its base type.
  EXPECT_EQ(Eval("obj:GetComponent(CS.Engine.Behaviour) == fps"), "true");
  EXPECT_EQ(Eval("fps.sceneObject == obj"), "true");
  EXPECT_EQ(Eval("fps.enabled"), "true");
  Run("fps.enabled = false");
  EXPECT_EQ(Eval("fps.enabled"), "false");
  EXPECT_EQ(Eval("fps:IsNull()"), "false");
  // Destroys the component alone; `obj` stays alive and its lookup then gives nil.
  Run("CS.Engine.Object.Destroy(fps)");
  EXPECT_EQ(Eval("fps:IsNull()"), "true");
  EXPECT_EQ(Eval("obj:GetComponent(CS.FpsDisplay)"), "nil");
}

// The layout set from Lua: a 300 x 300 view of 100 x 100 items lays them out
// in a column, a row, rows of three or columns of three, scrolling along one
// axis; items that only touch the view's edge are not shown.
struct LuaLayoutCase {
  const char* member;  // of CS.ItemLayoutType
  ItemLayoutType layout;
  // The test expects the vertical flag to be the opposite of this one.
  bool horizontal;  // the one scroll axis
  // Three items of 100 fill the 300 long axis, and item 3 would start right on the edge. In the
  // wrapping layouts three lines of three fit, and item 9 would start the fourth.
  int shown;        // items 0 .. shown - 1 have objects
  // Expected top-left corner of item i from the content's top-left, with y negative downwards. A
  // plain function pointer is enough because the lambdas in the table capture nothing.
  Vector2 (*left_top)(int i);
};

// The order matters to the enumeration test below: it walks this table and then expects the view
// to be left with the last row's layout, VerticalThenHorizontal.
const LuaLayoutCase kLuaLayouts[] = {
    {"Vertical", ItemLayoutType::Vertical, false, 3,
     [](int i) {
       return Vector2{0, -100.0f * i};
     }},
    {"Horizontal", ItemLayoutType::Horizontal, true, 3,
     [](int i) {
       return Vector2{100.0f * i, 0};
     }},
    {"HorizontalThenVertical", ItemLayoutType::HorizontalThenVertical, false, 9,
     [](int i) {
       // Rows of three: item 5 is in column 5 % 3 = 2 and row 5 / 3 = 1, at (200, -100).
       return Vector2{100.0f * (i % 3), -100.0f * (i / 3)};
     }},
    {"VerticalThenHorizontal", ItemLayoutType::VerticalThenHorizontal, true, 9,
     [](int i) {
       // Columns of three swap the two: item 5 is in column 1 and row 2, at (100, -200).
       return Vector2{100.0f * (i / 3), -100.0f * (i % 3)};
     }},
};

// UILuaTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class UILuaLayoutTest : public UILuaTest, public ::testing::WithParamInterface<LuaLayoutCase> {};

TEST_P(UILuaLayoutTest, ALayoutSetFromLuaPlacesTheItemsAsItSays) {
  const LuaLayoutCase& c = GetParam();
  // Replaces the 200 x 350 set by the fixture, before the first update request. The script
  // likewise sets the layout before it calls UpdateData.
  UIRectangle::Of(*view_object_)->SetSizeDelta({300, 300});
  Run(std::string("view.layoutType = CS.ItemLayoutType.") + c.member + R"(
    view.itemTemplate = template
    view:SetItemCountFunc(function() return 20 end)
    view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(100, 100) end)
    view:SetUpdateFunc(function(i, item) end)
    view:UpdateData()
  )");
  EXPECT_EQ(view_->LayoutType(), c.layout);
  EXPECT_EQ(Eval("view.layoutType == CS.ItemLayoutType." + std::string(c.member)), "true");
  Frame();
  EXPECT_EQ(view_->Horizontal(), c.horizontal);
  EXPECT_EQ(view_->Vertical(), !c.horizontal);
  std::vector<int> expected(c.shown);
  for (int i = 0; i < c.shown; ++i) expected[i] = i;
  ASSERT_EQ(Shown(), expected);
  for (int i = 0; i < c.shown; ++i) {
    SCOPED_TRACE(i);
    // An item's local position is its bottom-left corner.
    const engine::Vector3 at = view_->ManagedItems()[i].transform->GetTransform().LocalPosition();
    // Adding the item height of 100 turns the bottom-left corner into the top-left one: item 0
    // sits at y -100 and gives 0.
    EXPECT_EQ(Vector2(at.x, at.y + 100), c.left_top(i));
  }
  // The first update request fixed the layout.
  const std::string other = c.layout == ItemLayoutType::Vertical ? "Horizontal" : "Vertical";
  Run("ok, e = pcall(function() view.layoutType = CS.ItemLayoutType." + other + " end)");
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_NE(Eval("e").find("cannot change after the first update"), std::string::npos);
  EXPECT_EQ(view_->LayoutType(), c.layout);
}

// Names each case after its enumeration member, so a failure shows the layout instead of an index.
INSTANTIATE_TEST_SUITE_P(Layouts, UILuaLayoutTest, ::testing::ValuesIn(kLuaLayouts),
                         [](const auto& info) { return std::string(info.param.member); });

TEST_F(UILuaTest, TheLayoutTypesAreAnEnumerationOfFourMembers) {
  EXPECT_EQ(Eval("view.layoutType"), "Vertical");
  for (const LuaLayoutCase& c : kLuaLayouts) {
    SCOPED_TRACE(c.member);
    const std::string value = std::to_string(static_cast<int>(c.layout));
    // Going back to Vertical first makes the next assignment visible for the other three members.
    // The layout can change this often because the test never requests an update.
    Run("view.layoutType = CS.ItemLayoutType.Vertical");
    Run(std::string("view.layoutType = CS.ItemLayoutType.") + c.member);
    EXPECT_EQ(view_->LayoutType(), c.layout);
    EXPECT_EQ(Eval("view.layoutType"), c.member);
    Run("view.layoutType = CS.ItemLayoutType.Vertical");
    Run("view.layoutType = " + value);  // its number
    EXPECT_EQ(view_->LayoutType(), c.layout);
  }
  // Numbers that stand for no member must be refused and must leave the layout from the loop above
  // in place.
  for (const char* bad : {"4", "-1", "7"}) {
    SCOPED_TRACE(bad);
    Run(std::string("ok, e = pcall(function() view.layoutType = ") + bad + " end)");
    EXPECT_EQ(Eval("ok"), "false");
    EXPECT_NE(Eval("e").find("there is no layout type " + std::string(bad)), std::string::npos)
        << Eval("e");
    EXPECT_EQ(view_->LayoutType(), ItemLayoutType::VerticalThenHorizontal) << "unchanged";
  }
}

TEST_F(UILuaTest, LuaReadsAndWritesACurveAssetsCurve) {
  auto asset = std::make_shared<ui::CurveAsset>(engine::Curve{{{0, 2, 0, 0}, {1, 4, 0, 0}}});
  env_->SetGlobal("asset", asset);
  // Indexes start at 0 here, unlike in a Lua table: keys[1] is the second key, with value 4.
  // Halfway between 2 and 4 with flat tangents, the curve gives 3.
  EXPECT_EQ(Eval("asset.curve.keys[1].value"), "4.0");
  EXPECT_EQ(Eval("asset.curve:Evaluate(0.5)"), "3.0");
  Run(R"(
    local c = CS.Engine.AnimationCurve()
    c.keys = {CS.Engine.Keyframe(0, 0, 0, 0), CS.Engine.Keyframe(1, 1, 0, 0)}
    c.postWrapMode = CS.Engine.CurveWrap.PingPong
    asset.curve = c
    made = CS.CurveAsset()
  )");
  // Read from the C++ side, to see that the assignment in Lua reached the asset itself.
  ASSERT_EQ(asset->curve.keys.size(), 2u);
  EXPECT_EQ(asset->curve.postWrapMode, engine::CurveWrap::PingPong);
  // With flat tangents from 0 to 1 the curve is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 =
  // 0.15625. PingPong folds 1.75 back to 2 - 1.75 = 0.25, hence the same value below.
  EXPECT_EQ(Eval("asset.curve:Evaluate(0.25)"), "0.15625");
  EXPECT_EQ(Eval("asset.curve:Evaluate(1.75)"), "0.15625");  // back down the same slope
  // A curve asset made from Lua without arguments starts with no keys.
  EXPECT_EQ(Eval("made.curve.keys.Count"), "0");
}

}  // namespace
}  // namespace uitest
