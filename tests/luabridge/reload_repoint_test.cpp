// After a module reload, the functions the host holds follow the ones the
// reload replaced: the Lua components' moment functions (read once, when a
// component is added), UI event listeners and the Lua manager's globals.

#include "host/module_reloader.h"
#include "luabridge/lua_behaviour_manager.h"
#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::Journal;
using luabridge_test::LuaBridgeTest;

class ReloadRepointTest : public LuaBridgeTest {
 protected:
  // The replacements a reload would hand over: the Lua table `replaced`.
  host::FunctionReplacements Replacements() {
    return host::FunctionReplacements(Env().State(),
                                      Env().GetGlobal<scripting::LuaTable>("replaced"));
  }
  void RepointAll() { luabridge::LuaBehaviourManager::RepointAll(*engine_, Replacements()); }
};

// Class C before and after an edit of its Update, LateUpdate and Start; the
// behaviour counts its updates, which must survive.
constexpr const char* kClasses = R"(
  local function Counting(version)
    return {
      Update = function(self) self.n = (self.n or 0) + 1; Note(version .. ":Update " .. self.n) end,
      LateUpdate = function(self) Note(version .. ":LateUpdate") end,
      Start = function(self) Note(version .. ":Start") end,
    }
  end
  C, Edited = Counting("v1"), Counting("v2")
  replaced = {}
  for key, f in pairs(C) do replaced[f] = Edited[key] end
  obj = CS.Engine.SceneObject("o")
)";

TEST_F(ReloadRepointTest, LiveComponentsCallTheReplacedFunctionsWithTheirStateKept) {
  Boot();
  Lua(kClasses);
  Lua("a = obj:AddLuaComponent(C)  other = obj:AddLuaComponent(NotingClass('U', 'Update'))");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"v1:Start", "v1:Update 1", "U:Update", "v1:LateUpdate"}));
  RepointAll();
  engine_->Step();
  // Start ran before the edit and does not run again; the unrelated
  // component keeps its function.
  EXPECT_EQ(TakeJournal(), (Journal{"v2:Update 2", "U:Update", "v2:LateUpdate"}));
  auto manager = ManagerOf("o");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Eval("a.n"), "2");
}

TEST_F(ReloadRepointTest, ADisposedComponentStaysSilent) {
  Boot();
  Lua(kClasses);
  Lua("obj:AddLuaComponent(C)  obj:GetComponent(CS.LuaBehaviourManager):LuaDispose()");
  RepointAll();
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{});
}

TEST_F(ReloadRepointTest, UIEventHandlersCallTheReplacedListener) {
  Boot();
  Lua(R"(
    Screen = {OnTap = function() end}
    Edited = {OnTap = function() end}
    local object = CS.Engine.SceneObject("button")
    handler = object:AddComponent(CS.LuaPointerClickHandler)
    handler.OnLuaPointerClick = Screen.OnTap
    other = object:AddComponent(CS.LuaPointerDownHandler)
    other.OnLuaPointerDown = Screen.Unrelated or function() end
    otherBefore = other.OnLuaPointerDown
    replaced = {[Screen.OnTap] = Edited.OnTap}
  )");
  RepointAll();
  EXPECT_EQ(Eval("handler.OnLuaPointerClick == Edited.OnTap"), "true");
  EXPECT_EQ(Eval("other.OnLuaPointerDown == otherBefore"), "true");
}

TEST_F(ReloadRepointTest, TheLuaManagersGlobalsFollowTheirReplacements) {
  Boot(std::string(luabridge_test::kCreateLuaComponent) + R"(
    Game = {Tick = function() Note("old tick") end}
    LuaUpdate = Game.Tick
  )");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{"old tick"});
  Lua("replaced = {[Game.Tick] = function() Note('new tick') end}");
  lua_manager_->Repoint(Replacements());
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{"new tick"});
}

}  // namespace
