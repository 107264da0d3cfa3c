// The UI toolkit as Lua uses it: building a small screen, button clicks that
// call Lua functions, and those functions let go of before the Lua
// environment is disposed.

#include "luabridge/engine_lua.h"

#include <filesystem>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::LuaBridgeTest;
namespace ui = engine::ui;

// Tests here work on both sides of the bridge: a chunk run with Lua() builds or changes a
// component and C++ reads the same component through engine_, or C++ acts and Lua sees the effect.
// Whatever a later chunk needs is kept in a Lua global such as b, image or gem, because a local
// ends with the chunk that declared it.
class UIToolkitLuaTest : public LuaBridgeTest {
 protected:
  void SetUp() override {
    LuaBridgeTest::SetUp();
    // The toolkit's types are registered before Boot(), and the chunk that reads CS.Engine comes
    // last. The globals E and canvas it sets are used by the scripts of every test below.
    luabridge::RegisterUIToolkitLuaTypes();
    Boot();
    Lua("E = CS.Engine; canvas = E.SceneObject.Find('Canvas')");
  }
  engine::Ref<ui::Button> MakeButton() {
    // Leaves the component in the Lua global b, then finds the same component from C++ by the
    // object's name. A second call in one test would give two objects that name and make the
    // lookup ambiguous.
    Lua("button = E.SceneObject('Button', canvas); b = button:AddComponent(E.UI.Button)");
    return engine_->Find("Button")->GetComponent<ui::Button>();
  }
};

TEST_F(UIToolkitLuaTest, LuaBuildsImagesTextsAndGroups) {
  // Two values are chosen for what the bridge must do with them: a fill amount of 2 lies past the
  // upper end and must read back as 1, and a colour given as three numbers must get an alpha of 1.
  Lua(R"(
    local o = E.SceneObject('Logo', canvas)
    image = o:AddComponent(E.UI.Image)
    image.color = E.Color(1, 0.5, 0)
    image.type, image.fillMethod, image.fillAmount = E.UI.ImageType.Filled, E.UI.FillMethod.Vertical, 2
    local rect = o:GetComponent(E.UI.UIRectangle)
    rect.anchoredPosition, rect.sizeDelta = E.Vector2(10, -20), E.Vector2(300, 40)
    local t = E.SceneObject('Label', o):AddComponent(E.UI.Text)
    t.text, t.fontSize, t.alignment = 'Hello', 30, E.UI.TextAnchor.LowerRight
    group = o:AddComponent(E.UI.CanvasGroup)
    group.alpha = 0.25
  )");
  auto logo = engine_->Find("Logo");
  auto image = logo->GetComponent<ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetColor(), (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(image->Type(), ui::ImageType::Filled);
  EXPECT_EQ(image->GetFillMethod(), ui::FillMethod::Vertical);
  EXPECT_EQ(image->FillAmount(), 1) << "clamped";
  EXPECT_EQ(image->Rectangle().AnchoredPosition(), (engine::Vector2{10, -20}));
  EXPECT_EQ(image->Rectangle().SizeDelta(), (engine::Vector2{300, 40}));
  auto text = engine_->Find("Label")->GetComponent<ui::Text>();
  EXPECT_EQ(text->GetText(), "Hello");
  EXPECT_EQ(text->FontSize(), 30);
  EXPECT_EQ(text->Alignment(), ui::TextAlignment::LowerRight);
  EXPECT_FLOAT_EQ(logo->GetComponent<ui::CanvasGroup>()->Alpha(), 0.25f);
  EXPECT_EQ(Eval("image.sprite"), "nil");
  // 0.5 and 0.25 are exact in binary floating point, so their text stays short even if they pass
  // through a float on the way.
  EXPECT_EQ(Eval("image.color.g"), "0.5");
  EXPECT_EQ(Eval("group.alpha"), "0.25");
  // Values out of range are treated in two ways: the fill amount above was quietly clamped, while
  // a font size of 0 raises a Lua error at the assignment.
  EXPECT_NE(ErrorOf("E.SceneObject('Bad'):AddComponent(E.UI.Text).fontSize = 0")
                .find("a font size must be at least 1"),
            std::string::npos);
}

TEST_F(UIToolkitLuaTest, SpritesComeFromTheBuildsResources) {
  const auto resources = engine_ / "resources" / "Textures";
  std::filesystem::create_directories(resources);
  // Scripts name the resource by its path without the extension, so this gem.png is the one
  // 'Textures/gem' finds.
  std::filesystem::copy_file(std::filesystem::path(M3_DEMO_DIR) / "resources/Textures/demo/gem.png",
                             resources / "gem.png");
  Lua(R"(
    local o = E.SceneObject('Gem', canvas)
    gem = o:AddComponent(E.UI.Image)
    gem.sprite = E.Resources.LoadSprite('Textures/gem')
    gem:SetNativeSize()
  )");
  EXPECT_EQ(Eval("string.format('%dx%d', gem.sprite.width, gem.sprite.height)"), "64x64");
  // SetNativeSize() takes the rectangle's size from the sprite, which is why the script assigns
  // the sprite first.
  EXPECT_EQ(engine_->Find("Gem")->GetComponent<ui::Image>()->Rectangle().SizeDelta(),
            (engine::Vector2{64, 64}));
  EXPECT_EQ(Eval("E.Resources.LoadSprite('Textures/none')"), "nil");
}

// Lua is told which resource was not there; a module that no loader has is
// still only require's own error, with no line about resources.
TEST_F(UIToolkitLuaTest, AMissingResourceIsNilWithALineNamingIt) {
  engine::LogCapture log;
  EXPECT_EQ(Eval("E.Resources.LoadSprite('Textures/none')"), "nil");
  EXPECT_EQ(Eval("E.Resources.LoadText('texts/none.txt')"), "nil");
  // The whole list is compared, so each miss must log exactly one line, in call order, with the
  // path as Lua gave it.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Resources.LoadSprite: there is no build resource \"Textures/none\"",
                             "Resources.LoadText: there is no build resource \"texts/none.txt\""}));
  // Cleared so that the check below sees only what require causes.
  log.Clear();
  Lua("ok = pcall(require, 'no.such.module')");
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_FALSE(log.Contains("build resource"));
}

TEST_F(UIToolkitLuaTest, ClicksCallLuaListenersInOrder) {
  auto button = MakeButton();
  Lua(R"(
    b.onClick:AddListener(function() Note('first') end)
    b.onClick:AddListener(function() Note('second') end)
  )");
  EXPECT_TRUE(button->Click());
  // Click() from C++ and Invoke() from Lua reach the same listeners, so two listeners and two
  // triggers give four notes.
  Lua("b.onClick:Invoke()");
  EXPECT_EQ(TakeJournal(), (luabridge_test::Journal{"first", "second", "first", "second"}));

  button->SetInteractable(false);
  // A button that is not interactable reports that the click was not taken. The journal was
  // emptied by the check above, so a note found now could only come from this click.
  EXPECT_FALSE(button->Click());
  EXPECT_TRUE(TakeJournal().empty());
  button->SetInteractable(true);

  Lua("b.onClick:RemoveAllListeners()");
  button->Click();
  EXPECT_TRUE(TakeJournal().empty());
  // A missing function is refused when it is added, not at some later click.
  EXPECT_NE(ErrorOf("b.onClick:AddListener(nil)").find("needs a function"), std::string::npos);

  // A Lua error in a listener reaches the one who clicked.
  Lua("b.onClick:AddListener(function() error('listener broke') end)");
  EXPECT_THROW(button->Click(), scripting::LuaError);
}

// The Lua manager's shutdown lets go of the listeners, also of buttons
// destroyed before it, so the environment is disposed without complaint.
TEST_F(UIToolkitLuaTest, ListenersAreReleasedBeforeTheEnvironmentIsDisposed) {
  MakeButton();
  // Three buttons cover three lifetimes: b is still there at shutdown, gone is destroyed while its
  // listener is attached, and late hangs under no canvas but is a root of its own.
  Lua(R"(
    b.onClick:AddListener(function() Note('kept') end)
    local gone = E.SceneObject('Gone', canvas):AddComponent(E.UI.Button)
    gone.onClick:AddListener(function() Note('gone') end)
    E.Object.Destroy(gone.sceneObject)
    -- A root made after the Lua manager, destroyed after it.
    late = E.SceneObject('Late'):AddComponent(E.UI.Button)
    late.onClick:AddListener(function() Note('late') end)
  )");
  engine::LogCapture log;
  engine_->Quit();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  // The null test comes first, so Env() is asked only while the manager still has an environment.
  EXPECT_TRUE(lua_manager_->LuaEnvironment() == nullptr || Env().IsDisposed());
}

// Every control event holds its Lua listeners the same way: released at
// shutdown, whether the control is still there or not.
TEST_F(UIToolkitLuaTest, EveryControlEventReleasesItsListenersAtShutdown) {
  // Each row gives a control type, one of its events and a value to invoke it with. The first
  // control of a row keeps one listener and has another removed, which would raise an error if
  // Invoke() still reached it; the second is destroyed with its listener attached.
  Lua(R"(
    local kinds = {
      {E.UI.Toggle, "onValueChanged", true},
      {E.UI.Dropdown, "onValueChanged", 1},
      {E.UI.Slider, "onValueChanged", 0.5},
      {E.UI.ScrollBar, "onValueChanged", 0.5},
      {E.UI.InputField, "onValueChanged", "typed"},
      {E.UI.InputField, "onEndEdit", "typed"},
      {E.UI.ScrollRectangle, "onValueChanged", E.Vector2(0, 1)},
    }
    heard = {}
    for i, k in ipairs(kinds) do
      local control = E.SceneObject("Control " .. i, canvas):AddComponent(k[1])
      local event = control[k[2]]
      event:AddListener(function(v) heard[i] = v end)
      local removed = event:AddListener(function() error("removed listener called") end)
      assert(event:RemoveListener(removed))
      event:Invoke(k[3])
      local gone = E.SceneObject("Gone " .. i, canvas):AddComponent(k[1])
      gone[k[2]]:AddListener(function() end)
      E.Object.Destroy(gone.sceneObject)
    end
  )");
  EXPECT_EQ(Eval("heard[1] == true and heard[2] == 1 and heard[3] == 0.5 and heard[6] == 'typed'"),
            "true");
  // The vector was made from the integers 0 and 1, but its fields come back as floats, which Lua
  // prints with a decimal point.
  EXPECT_EQ(Eval("heard[7].y"), "1.0");
  engine::LogCapture log;
  engine_->Quit();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  EXPECT_TRUE(lua_manager_->LuaEnvironment() == nullptr || Env().IsDisposed());
}

}  // namespace
