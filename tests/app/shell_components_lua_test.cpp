// The shell's own components in the runner's boot scene are components to Lua
// like the engine's: found by their type table, with their scene object, their
// enabled state and IsNull; their class-wide Instance is the same object.

#include <gtest/gtest.h>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "host/build_config.h"
#include "host/lua_manager.h"
#include "tests/app/demo_boot_scene.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"

namespace {

struct ShellComponent {
  const char* type;    // under CS
  const char* object;  // the scene object carrying it
  bool has_instance;   // a class-wide Instance
};

const ShellComponent kShellComponents[] = {
    {"LuaManager", "Lua Manager", false},
    {"CodeUpdater", "Lua Manager", true},
    {"InitView", "Canvas", true},
    {"Tavik.Net.NetworkClient", "Network Client", true},
    {"ChannelManager", "Channel Manager", true},
    {"NotificationManager", "Notification Manager", true},
    {"FirebaseHelper", "Firebase Helper", false},
    {"BuglyHelper", "Bugly Helper", false},
};

class ShellComponentsTest : public ::testing::Test {
 protected:
  scripting::LuaEnvironment& Env() { return boot_.Env(); }
  std::string Eval(const std::string& code) { return boot_.Eval(code); }

  apptest::DemoBootScene boot_;
  engine::Engine* engine_ = &boot_.Engine();
};

TEST_F(ShellComponentsTest, EachIsAComponentOfItsSceneObject) {
  for (const auto& c : kShellComponents) {
    SCOPED_TRACE(c.type);
    const std::string type = std::string("CS.") + c.type;
    testsupport::RunLua(Env(), std::string("obj = CS.Engine.SceneObject.Find('") + c.object +
                                   "') c = obj:GetComponent(" + type + ")");
    ASSERT_EQ(Eval("c ~= nil"), "true");
    EXPECT_EQ(Eval("c.sceneObject == obj"), "true");
    EXPECT_EQ(Eval("c.sceneObject.name"), c.object);
    EXPECT_EQ(Eval("c:IsNull()"), "false");
    EXPECT_EQ(Eval("obj:GetComponents(" + type + ").Count"), "1");
    EXPECT_EQ(Eval("c.transform == obj.transform"), "true");
    if (c.has_instance) {
      EXPECT_EQ(Eval(type + ".Instance == c"), "true");
    }
    EXPECT_EQ(Eval("c.enabled"), "true");
    testsupport::RunLua(Env(), "c.enabled = false");
    EXPECT_EQ(Eval("c.enabled"), "false");
    testsupport::RunLua(Env(), "c.enabled = true");
    // The engine creates them; Lua does not add another.
    EXPECT_NE(testsupport::LuaErrorOf(Env(), "obj:AddComponent(" + type + ")")
                  .find("cannot be added this way"),
              std::string::npos);
  }
}

TEST_F(ShellComponentsTest, ADestroyedOneIsNull) {
  testsupport::RunLua(Env(), R"(
    local obj = CS.Engine.SceneObject.Find("Bugly Helper")
    c = obj:GetComponent(CS.BuglyHelper)
    CS.Engine.Object.Destroy(c)
  )");
  EXPECT_EQ(Eval("c:IsNull()"), "true");
  EXPECT_EQ(Eval("CS.Engine.SceneObject.Find('Bugly Helper'):GetComponent(CS.BuglyHelper)"), "nil");
}

}  // namespace
