// The shell's own component kinds in scene files and copies, registered as the
// runner registers them: every setting read from a file is written back, a
// copy of a live tree keeps every setting, forwarders and filters survive a
// copy without their Lua functions, a scroll view's template may not contain
// the view, and the scroll view's layouts set from data lay out as from Lua.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "engine/events/event_kinds.h"
#include "engine/instantiate.h"
#include "engine/scene_data/prefab.h"
#include "engine/scene_data/scene_assets.h"
#include "engine/scene_data/scene_file.h"
#include "host/build_config.h"
#include "host/lua_manager.h"
#include "skeleton/skeleton_animation.h"
#include "tests/app/demo_boot_scene.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"
#include "ui/scroll_view.h"
#include "ui/ui_skeleton_mesh.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// A prefab of one root "Root" with the given components and children.
std::string PrefabText(const std::string& components, const std::string& children = "") {
  // Both arguments are pasted in as raw JSON, so several entries must come with their own commas.
  std::string text =
      R"({"format": "m3scene 1", "objects": [{"name": "Root", "components": [)" + components + "]";
  // With no children the key is left out altogether, as the writer does; an empty array would make
  // the comparison with the written file fail.
  if (!children.empty()) text += R"(, "children": [)" + children + "]";
  return text + "}]}";
}

// Lists a forwarder component for each event kind the engine declares. The macro puts the kind's
// name between "Lua" and "Handler", so PointerClick becomes {"kind": "LuaPointerClickHandler"}. An
// event kind added to M3_EVENT_KINDS is thus tested with no change here.
std::string AllForwarders() {
  std::string out;
#define M3_FORWARDER_ENTRY(kind, record) \
  out += std::string(out.empty() ? "" : ", ") + R"({"kind": "Lua)" #kind R"(Handler"})";
  M3_EVENT_KINDS(M3_FORWARDER_ENTRY)
#undef M3_FORWARDER_ENTRY
  return out;
}

// Carries no settings, so it can be added to any object without bringing values that a comparison
// would have to account for.
const char* const kRect = R"({"kind": "Engine.UI.UIRectangle"})";

// A scroll view on Root over Viewport/Content, its template beside them.
std::string ScrollViewPrefab(const std::string& settings) {
  // Paths are read from Root, hence "Viewport/Content". The settings follow a comma and must not
  // be empty, or the JSON would not parse. The template is inactive and sits outside the viewport,
  // so it does not contain the view, which would be refused.
  return PrefabText(std::string(kRect) + R"(, {"kind": "ScrollView",
        "content": "Viewport/Content", "viewport": "Viewport", )" +
                        settings + "}",
                    std::string(R"({"name": "Viewport", "components": [)") + kRect +
                        R"(], "children": [{"name": "Content", "components": [)" + kRect +
                        R"(]}]}, {"name": "Template", "active": false, "components": [)" + kRect +
                        "]}");
}

// One row of the round trip test: a label for the failure trace, a complete prefab file, and
// optionally a kind to ignore when a live copy is compared.
struct KindCase {
  const char* name;
  std::string file;
  // An engine kind on the object that copies leave out (it lists no
  // settings yet); the copy is compared without it.
  const char* not_copied = nullptr;
};

// The written file without the components of the kind.
nlohmann::json Without(const std::string& written, const char* kind) {
  // Compares as parsed JSON, so layout and key order do not matter. Only the components of
  // top-level objects are filtered; those of children stay. A null kind leaves the file whole.
  auto json = nlohmann::json::parse(written);
  if (kind == nullptr) return json;
  for (auto& object : json["objects"]) {
    auto& components = object["components"];
    // The step is in the body: erase returns the iterator after the removed entry, and advancing
    // again would skip one.
    for (auto it = components.begin(); it != components.end();)
      it = (*it)["kind"] == kind ? components.erase(it) : it + 1;
  }
  return json;
}

// Settings here must differ from their defaults. The writer leaves defaults out, so a default
// value written here would be missing from the output and fail the test. Paths such as "Ears" or
// "Template" must name an object in the same file, and asset names must exist in the demo build's
// resources.
std::vector<KindCase> KindCases() {
  return {
      {"scroll view",
       ScrollViewPrefab(R"("horizontal": false, "vertical": false, "movementType": "Clamped",
           "elasticity": 0.25, "inertia": false, "decelerationRate": 0.5,
           "scrollSensitivity": 2.5, "layoutType": "VerticalThenHorizontal",
           "itemTemplate": "Template")")},
      {"forwarders", PrefabText(AllForwarders())},
      {"a disabled forwarder",
       PrefabText(R"({"kind": "LuaPointerClickHandler", "enabled": false})")},
      {"raycast filter",
       PrefabText(R"({"kind": "LuaCanvasRaycastFilter", "defaultValid": false})")},
      {"test input module", PrefabText(R"({"kind": "Engine.Events.EventSystem"},
                                          {"kind": "TestInputModule"})"),
       "Engine.Events.EventSystem"},
      {"fps display", PrefabText(R"({"kind": "FpsDisplay", "enabled": false})")},
      {"text 3d", PrefabText(R"({"kind": "TextRendering.Text3D", "color": [1, 0.5, 0.25, 1],
           "raycastTarget": false, "text": "Level 7", "fontSize": 20, "alignment": "MiddleCenter",
           "enableWordWrapping": false, "overflowMode": "Ellipsis", "richText": false,
           "colorGradient": {"topLeft": [1, 0, 0, 1], "topRight": [0, 1, 0, 1],
                             "bottomLeft": [0, 0, 1, 1], "bottomRight": [0, 0, 0, 0.5]},
           "enableVertexGradient": true})")},
      {"text base", PrefabText(R"({"kind": "TextRendering.TextBase", "text": "Score",
           "overflowMode": "Page"})")},
      {"event emitter", PrefabText(R"({"kind": "AudioEvents.EventEmitter",
           "EventReference": "event:/ui/click", "PlayEvent": "ObjectStart",
           "StopEvent": "ObjectDestroy", "AllowFadeout": false})")},
      {"audio listener", PrefabText(R"({"kind": "AudioEvents.Listener",
           "attenuationObject": "Ears"})",
                                    R"({"name": "Ears"})")},
      {"web panel", PrefabText(R"({"kind": "WebView.WebPanel", "Frame": [10, 20, 300, 400]})")},
      {"skeleton in a canvas", PrefabText(R"({"kind": "Skeletal.SkeletonAnimation",
           "skeletonDataAsset": "skeletons/waving_hero.json", "loop": true, "timeScale": 0.5,
           "startingAnimation": "wave"},
          {"kind": "Engine.MeshRenderer"},
          {"kind": "UISkeletonMesh", "MeshGenerator": {"useClipping": false, "zSpacing": 0.125,
                                                       "pmaVertexColors": false}})"),
       "Engine.MeshRenderer"},
      {"skeleton renderer", PrefabText(R"({"kind": "Skeletal.SkeletonRenderer",
           "skeletonDataAsset": "skeletons/waving_hero.json"})")},
  };
}

// Boots the demo scene for each test, so that the shell's kinds are registered as in the runner.
// Make turns file text into live objects under the Canvas and Write turns them back into text;
// most tests here are trips between the two.
class ShellKindsSceneTest : public ::testing::Test {
 protected:
  scripting::LuaEnvironment& Env() { return boot_.Env(); }
  std::string Eval(const std::string& code) { return boot_.Eval(code); }
  void Run(const std::string& code) { boot_.Run(code); }

  Ref<SceneObject> Canvas() { return engine_->Find("Canvas"); }

  // Parses the text, resolves its asset names against the engine's resources and places the tree
  // under the Canvas. The source is the file name that errors begin with. Bad data comes out as a
  // SceneDataError, so tests of refused files wrap this call.
  Ref<SceneObject> Make(const std::string& text, const std::string& source = "kinds.prefab.json") {
    auto prefab = engine::Prefab::FromText(text, source, engine::ResourceAssets(*engine_));
    return engine::Instantiate(*engine_, *prefab, Canvas());
  }
  // Wraps the one root in a span of length 1, as the writer takes a list of roots. The span only
  // views the caller's reference, which has to live until the call returns.
  static std::string Write(const Ref<SceneObject>& root) {
    return engine::WriteSceneObjects(std::span(&root, 1));
  }

  // Must stay declared before engine_, whose initializer reads from it.
  apptest::DemoBootScene boot_;
  engine::Engine* engine_ = &boot_.Engine();
};

TEST_F(ShellKindsSceneTest, EveryKindKeepsEverySettingThroughFilesAndCopies) {
  for (const auto& c : KindCases()) {
    SCOPED_TRACE(c.name);
    // Declared outside the assertion because the macro puts its statement in a scope of its own. A
    // file that cannot be read ends the whole test, while a mismatch further down lets the
    // remaining kinds run.
    Ref<SceneObject> read;
    ASSERT_NO_THROW(read = Make(c.file)) << c.file;
    const std::string written = Write(read);
    // Every value given is written back (values at their default are left
    // out, so a setting read wrongly or not at all is missing or different).
    EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(c.file)) << written;
    // Written, read and written again: the same text.
    EXPECT_EQ(Write(Make(written)), written);
    // A copy of the live tree has every setting too.
    auto copy = engine::Instantiate(*read, Canvas());
    // The ignored kind is taken out of both sides, since the file has it and the copy does not.
    // For the other rows it is null and everything is compared.
    EXPECT_EQ(Without(Write(copy), c.not_copied), Without(written, c.not_copied));
  }
}

// A function set from Lua is not a setting: the copy gets the components and defaultValid, but
// neither callback.
TEST_F(ShellKindsSceneTest, ACopiedRowKeepsItsForwarderAndFilterButNotTheirFunctions) {
  Make(PrefabText(std::string(kRect) + R"(, {"kind": "LuaPointerClickHandler"},
      {"kind": "LuaCanvasRaycastFilter", "defaultValid": false})"));
  // The lookup by name comes before the copy is made, while there is a single "Root". The copy is
  // then held in a global and not found by name.
  Run(R"(
    local row = CS.Engine.SceneObject.Find("Root")
    row:GetComponent(CS.LuaPointerClickHandler).OnLuaPointerClick = function() end
    row:GetComponent(CS.LuaCanvasRaycastFilter).OnLuaIsRaycastLocationValid = function()
      return true
    end
    copy = CS.Engine.Object.Instantiate(row)
    handler = copy:GetComponent(CS.LuaPointerClickHandler)
    filter = copy:GetComponent(CS.LuaCanvasRaycastFilter)
  )");
  EXPECT_EQ(Eval("handler ~= nil and filter ~= nil"), "true");
  EXPECT_EQ(Eval("filter.defaultValid"), "false");
  EXPECT_EQ(Eval("handler.OnLuaPointerClick == nil"), "true");
  EXPECT_EQ(Eval("filter.OnLuaIsRaycastLocationValid == nil"), "true");
  // Without its function the copy answers its default.
  EXPECT_EQ(Eval("filter:IsRaycastLocationValid(CS.Engine.Vector2(1, 1), nil)"), "false");
}

// Nothing here starts the animation by hand; the file's startingAnimation alone has to do it. The
// vertex count then shows that the pose also reached the mesh drawn in the canvas.
TEST_F(ShellKindsSceneTest, ASkeletonFromAFilePlaysItsStartingAnimationInTheCanvas) {
  auto root = Make(PrefabText(R"({"kind": "Skeletal.SkeletonAnimation",
      "skeletonDataAsset": "skeletons/waving_hero.json", "startingAnimation": "wave"},
      {"kind": "Engine.MeshRenderer"}, {"kind": "UISkeletonMesh"})"));
  engine_->Step();
  engine_->Step();
  auto animation = root->GetComponent<skeleton::SkeletonAnimation>();
  ASSERT_TRUE(animation->IsValid());
  EXPECT_EQ(animation->AnimationName(), "wave");
  EXPECT_GT(root->GetComponent<ui::UISkeletonMesh>()->MeshGenerator().VertexCount(), 0);
  // A name no build resource has is the file's error.
  try {
    // The source name given here comes back at the front of the error, followed by the object's
    // path, the kind with its setting, and the cause.
    Make(
        PrefabText(R"({"kind": "Skeletal.SkeletonRenderer", "skeletonDataAsset": "no/such.json"})"),
        "hero.prefab.json");
    ADD_FAILURE() << "the file was read";
  } catch (const engine::SceneDataError& e) {
    EXPECT_EQ(e.Line("hero.prefab.json"),
              "hero.prefab.json: Root: Skeletal.SkeletonRenderer.skeletonDataAsset: no "
              "SkeletonDataAsset named no/such.json");
  }
}

// References inside the copied tree must be moved over to the copy's own objects. If they were
// merely copied, the second view would scroll the first one's content.
TEST_F(ShellKindsSceneTest, ACopiedScrollViewPointsIntoTheCopy) {
  auto original = Make(ScrollViewPrefab(R"("itemTemplate": "Template")"));
  auto copy = engine::Instantiate(*original, Canvas());
  auto view = copy->GetComponent<ui::ScrollView>();
  ASSERT_TRUE(view);
  // Addresses are compared and not names, because original and copy have the same names throughout
  // and a reference to the wrong tree would look right.
  EXPECT_EQ(&view->Content()->Owner(), copy->FindChild("Viewport")->FindChild("Content").get());
  EXPECT_EQ(&view->Viewport()->Owner(), copy->FindChild("Viewport").get());
  EXPECT_EQ(&view->itemTemplate->Owner(), copy->FindChild("Template").get());
}

TEST_F(ShellKindsSceneTest, ATemplateContainingTheViewIsRefused) {
  struct Cycle {
    const char* template_path;  // from Root, the view's object being Root/List
    const char* template_name;
  };
  // Covers both ways to contain the view: "." is Root, the parent of the view's object, and "List"
  // is that object itself. The message gives the resolved object's name, so "." is reported as
  // "Root".
  for (const Cycle c : {Cycle{".", "Root"}, Cycle{"List", "List"}}) {
    SCOPED_TRACE(c.template_path);
    const std::string file =
        PrefabText(kRect, std::string(R"({"name": "List", "components": [)") + kRect +
                              R"(, {"kind": "ScrollView", "content": "List", "itemTemplate": ")" +
                              c.template_path + R"("}]})");
    try {
      Make(file, "cycle.prefab.json");
      ADD_FAILURE() << "the file was read";
    } catch (const engine::SceneDataError& e) {
      EXPECT_EQ(e.Line("cycle.prefab.json"),
                std::string("cycle.prefab.json: Root/List: ScrollView.itemTemplate: the item "
                            "template \"") +
                    c.template_name +
                    "\" contains the scroll view itself: every item would "
                    "copy the view");
    }
    // A refused file leaves nothing in the scene. The lookup by name further down relies on this
    // too, as it must find the Root made there.
    EXPECT_EQ(engine_->Find("Root"), nullptr);
  }
  // Lua is refused the same template.
  Make(PrefabText(std::string(kRect) + R"(, {"kind": "ScrollView"})"));
  // Root holds the view here, so its own rectangle as template is the second kind of cycle, this
  // time caught on assignment.
  EXPECT_NE(testsupport::LuaErrorOf(Env(), R"(
      local root = CS.Engine.SceneObject.Find("Root")
      root:GetComponent(CS.ScrollView).itemTemplate = root:GetComponent(CS.Engine.UI.UIRectangle))")
                .find("contains the scroll view itself"),
            std::string::npos);
}

// Item rectangles of a view of nine items of 25 x 25 in a 100 x 100 viewport,
// after its first update and a drag.
class ScrollViewLayoutTest : public ShellKindsSceneTest {
 protected:
  // Returns a layout as text so that two can be compared whole: the reference rectangle's size,
  // then the position of each managed item. An empty lua_layout keeps the layout the file gave;
  // otherwise Lua sets it before the first UpdateData.
  std::string Layout(const std::string& file_settings, const std::string& lua_layout) {
    auto root = Make(ScrollViewPrefab(file_settings));
    // Four items of 25 fit along each side of 100, so nine items need more than one row or column
    // and the order in which they are filled shows.
    engine::ui::UIRectangle::Of(*root->FindChild("Viewport"))->SetSizeDelta({100, 100});
    engine_->Step();
    Run(R"(
      view = CS.Engine.SceneObject.Find("Root"):GetComponent(CS.ScrollView)
      )" +
        (lua_layout.empty() ? "" : "view.layoutType = CS.ItemLayoutType." + lua_layout) + R"(
      view:SetItemCountFunc(function() return 9 end)
      view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(25, 25) end)
      view:SetUpdateFunc(function(i, item) end)
      view:UpdateData()
    )");
    engine_->Step();
    engine_->Step();
    // Dragged along both axes (a view moves along its own), so that the
    // window reaches past the first row or column.
    auto view = root->GetComponent<ui::ScrollView>();
    view->BeginDrag({0, 0});
    // Twelve moves, from 5 to 60, each given as the distance from the start and not from the move
    // before. The final 60 is more than two items of 25. Steps of 5 are exact in a float, so the
    // last one is not lost to rounding.
    for (float d = 5; d <= 60; d += 5) view->Drag({-d, d});
    view->EndDrag();
    // to_string writes six decimals, so layouts count as equal when they agree to that precision.
    std::string out = "reference " + std::to_string(view->ReferenceRect().width) + "x" +
                      std::to_string(view->ReferenceRect().height) + ": ";
    for (const auto& item : view->ManagedItems())
      out += std::to_string(item.rect.x) + "," + std::to_string(item.rect.y) + " ";
    // The view is destroyed and a frame run before returning, because the next call looks up
    // "Root" by name and must get its own.
    engine_->Destroy(*root);
    engine_->Step();
    return out;
  }
};

// Each layout is given once in the file and once from Lua, and the results must match. They must
// also differ from those of the layouts before, or a setting ignored on both sides would pass
// unnoticed. The same names serve as JSON values and as ItemLayoutType members.
TEST_F(ScrollViewLayoutTest, TheFourLayoutsFromDataLayOutAsFromLua) {
  const char* const kLayoutBase = R"("movementType": "Unrestricted", "itemTemplate": "Template")";
  std::vector<std::string> seen;
  for (const char* layout :
       {"Vertical", "Horizontal", "HorizontalThenVertical", "VerticalThenHorizontal"}) {
    SCOPED_TRACE(layout);
    const std::string from_data =
        Layout(std::string(kLayoutBase) + R"(, "layoutType": ")" + layout + "\"", "");
    // This file has no layoutType, so the value comes from Lua alone.
    EXPECT_EQ(from_data, Layout(kLayoutBase, layout));
    for (const auto& other : seen) EXPECT_NE(from_data, other);
    seen.push_back(from_data);
  }
}

// Writing and reading are deliberately not symmetric for these kinds: the writer records them, so
// a dump of the running scene shows them, but a file that holds one cannot be instantiated.
TEST_F(ShellKindsSceneTest, TheLiveBootSceneIsWrittenWithItsSingletonsByKind) {
  const std::vector<Ref<SceneObject>> roots = engine_->RootObjects();
  const std::string written = engine::WriteSceneObjects(roots);
  // The quotes are part of the search, so a longer kind that merely contains the name does not
  // count as a match.
  for (const char* kind : {"\"LuaManager\"", "\"CodeUpdater\"", "\"InitView\"",
                           "\"ChannelManager\"", "\"NotificationManager\""})
    EXPECT_NE(written.find(kind), std::string::npos) << kind;
  // Such a file is refused when read: they are not placed by files.
  try {
    // Refused although the kind is known, which is why the text of the error is checked and not
    // just that one was thrown.
    Make(PrefabText(R"({"kind": "CodeUpdater"})"), "singleton.prefab.json");
    ADD_FAILURE() << "a singleton was placed";
  } catch (const engine::SceneDataError& e) {
    EXPECT_NE(e.Line("singleton.prefab.json").find("cannot be placed by a scene file"),
              std::string::npos);
  }
}

}  // namespace
