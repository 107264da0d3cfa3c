// The Lua manager's shutdown reaches every LuaBehaviourManager, forwarding
// member and Lua raycast filter, wherever its object is, and they let go of
// Lua before the environment is disposed.

#include <algorithm>

#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::Journal;
using luabridge_test::LuaBridgeTest;

// Puts managers where a walk over the active scene could miss them: on an inactive object, a child
// and a detached object, beside an ordinary active one and one disposed by hand. The scene objects
// get two components apiece, so a release that stopped at a manager's first component would show
// up as a missing name.
TEST_F(LuaBridgeTest, ShutdownReleasesEveryManagerBeforeTheEnvironmentGoes) {
  // LuaDestroy notes into the same journal as the components, which makes its place relative to
  // their OnDestroy calls visible.
  Boot(std::string(luabridge_test::kCreateLuaComponent) +
       "function LuaDestroy() Note('LuaDestroy') end");
  Lua(R"(
    local Class = NotingClass("?", "Update", "OnDestroy", "OnDisable")
    local function Make(object, tag)
      object:AddLuaComponent(Class).tag = tag
      object:AddLuaComponent(Class).tag = tag .. "2"
    end
    Make(CS.Engine.SceneObject("active"), "active")
    local inactive = CS.Engine.SceneObject("inactive")
    Make(inactive, "inactive")
    inactive.active = false
    local parent = CS.Engine.SceneObject("parent")
    Make(CS.Engine.SceneObject("child", parent), "child")
    local disposed = CS.Engine.SceneObject("disposed")
    Make(disposed, "disposed")
    disposed:GetComponent(CS.LuaBehaviourManager):LuaDispose()
  )");
  auto detached = engine_->CreateDetachedObject("detached");
  Env().SetGlobal("detached", detached);
  Lua("detached:AddLuaComponent(NotingClass('detached', 'OnDestroy'))");
  engine_->Step();
  // Throws away what the setup, the disposal by hand and the step have journaled, so that what
  // follows comes from Quit alone.
  TakeJournal();
  ASSERT_GT(Env().HeldReferences(), 0u);

  engine::LogCapture log;
  engine_->Quit();
  const Journal journal = TakeJournal();
  // The disposed one had its OnDestroy already; every other component gets it
  // once, before LuaDestroy, and nothing after it.
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), "LuaDestroy");
  // The emptiness check has to be an ASSERT, because end() - 1 is undefined on an empty journal.
  // Sorting takes the order among managers out of the comparison; '2' sorts before ':', hence
  // active2 ahead of active. A second OnDestroy, or an OnDisable, would still break the equality.
  Journal destroyed(journal.begin(), journal.end() - 1);
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed,
            (Journal{"active2:OnDestroy", "active:OnDestroy", "child2:OnDestroy", "child:OnDestroy",
                     "detached:OnDestroy", "inactive2:OnDestroy", "inactive:OnDestroy"}));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_EQ(lua_manager_->LuaEnvironment(), nullptr);
}

TEST_F(LuaBridgeTest, ManagersSharingTheDispatchHelpersReleaseThemWithTheLast) {
  Boot();
  const size_t before = Env().HeldReferences();
  Lua(R"(
    a = CS.Engine.SceneObject("a")  b = CS.Engine.SceneObject("b")
    a:AddLuaComponent({Update = function() end})
    b:AddLuaComponent({Update = function() end})
  )");
  Lua("a:GetComponent(CS.LuaBehaviourManager):LuaDispose()");
  engine_->Step();  // b still dispatches through the shared helpers
  Lua("b:GetComponent(CS.LuaBehaviourManager):LuaDispose()");
  // Both a and b are still globals here, so the count returns to its old value because the
  // managers gave up their references, not because the objects went away.
  Env().CollectGarbage();
  EXPECT_EQ(Env().HeldReferences(), before);
}

TEST_F(LuaBridgeTest, AManagerThatCouldNotLetGoDoesNotHinderTheNextEnvironment) {
  Boot();
  Lua(R"(
    stuck = CS.Engine.SceneObject("stuck")
    stuck:AddLuaComponent({OnDestroy = function() error("holding on") end})
  )");
  {
    engine::LogCapture log;
    // The OnDestroy of stuck throws while its manager is being released; the error must end up in
    // the log and not leave Destroy as an exception.
    engine_->Destroy(lua_manager_->Owner());  // the environment closes, refused
    EXPECT_TRUE(log.Contains("holding on")) << "the failed release is logged";
  }
  Boot();
  Lua(R"(
    fresh = CS.Engine.SceneObject("fresh")
    fresh:AddLuaComponent(NotingClass("fresh", "Update"))
  )");
  engine_->Step();
  // Exactly one entry after one step: the new environment dispatches, and nothing from the refused
  // one adds to it.
  EXPECT_EQ(TakeJournal(), Journal{"fresh:Update"});
}

}  // namespace

// Forwarding members and Lua filters, wherever they sit and whatever their
// state, have let go of Lua before "LuaDestroy" runs, so the environment closes
// without a refusal.
TEST_F(LuaBridgeTest, ShutdownReleasesEveryForwardingMemberAndFilterFirst) {
  // The or lets one loop check handlers and filters alike, and a name is noted just when a
  // function is still set, so the journal should hold LuaDestroy alone.
  Boot(std::string(luabridge_test::kCreateLuaComponent) + R"(
    function LuaDestroy()
      for name, c in pairs(watched) do
        local field = c.OnLuaPointerClick ~= nil or c.OnLuaIsRaycastLocationValid ~= nil
        if field then Note(name .. " still holds its function") end
      end
      Note("LuaDestroy")
    end
  )");
  // Equip also adds a move handler but leaves it out of watched; for that one the evidence is the
  // error-free log of the shutdown.
  Lua(R"(
    watched = {}
    local E = CS.Engine
    local function Equip(object, tag)
      local h = object:AddComponent(CS.LuaPointerClickHandler)
      h.OnLuaPointerClick = function() end
      object:AddComponent(CS.LuaMoveHandler).OnLuaMove = function() end
      local f = object:AddComponent(CS.LuaCanvasRaycastFilter)
      f.OnLuaIsRaycastLocationValid = function() return true end
      watched[tag .. " handler"], watched[tag .. " filter"] = h, f
      return h, f
    end
    Equip(E.SceneObject("active"), "active")
    local inactive = E.SceneObject("inactive")
    Equip(inactive, "inactive")
    inactive.active = false
    local h, f = Equip(E.SceneObject("disabled"), "disabled")
    h.enabled, f.enabled = false, false
    Equip(E.SceneObject("child", E.SceneObject("parent")), "child")
  )");
  auto detached = engine_->CreateDetachedObject("detached");
  Env().SetGlobal("detached", detached);
  Lua(R"(
    watched["detached handler"] = detached:AddComponent(CS.LuaPointerClickHandler)
    watched["detached handler"].OnLuaPointerClick = function() end
  )");
  engine_->Step();
  ASSERT_GT(Env().HeldReferences(), 1u);

  engine::LogCapture log;
  engine_->Quit();
  EXPECT_EQ(TakeJournal(), Journal{"LuaDestroy"});
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_EQ(lua_manager_->LuaEnvironment(), nullptr);
}
