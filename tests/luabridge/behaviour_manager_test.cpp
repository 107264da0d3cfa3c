// Lua components on scene objects: lookups, which moments reach which
// functions in which order, functions read once at adding, UI teardown and
// disposal.

#include "luabridge/lua_behaviour_helper.h"
#include "luabridge/lua_behaviour_manager.h"
#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::Journal;
using luabridge_test::LuaBridgeTest;

// Tests on this fixture start with Lua booted and an object named "o" in the Lua global `obj`, to
// which no component has been added yet.
class BehaviourManagerTest : public LuaBridgeTest {
 protected:
  void SetUp() override {
    LuaBridgeTest::SetUp();
    Boot();
    Lua("obj = CS.Engine.SceneObject('o')");
  }
};

// ------------------------------------------------------------- lookups

TEST_F(BehaviourManagerTest, AnObjectWithoutComponentsHasNoneAndGainsNoManager) {
  Lua("T = {}");
  EXPECT_EQ(Eval("obj:GetLuaComponent(T)"), "nil");
  EXPECT_EQ(Eval("obj:GetLuaComponents()"), "nil");
  EXPECT_EQ(Eval("CS.LuaBehaviourHelper.GetLuaComponents(obj)"), "nil");
  // Three lookups have run by now, and none of them may create a manager as a side effect.
  EXPECT_EQ(ManagerOf("o"), nullptr);
}

TEST_F(BehaviourManagerTest, AddingATypeTwiceGivesTwoComponentsFoundFirstFirst) {
  Lua(R"(
    T, Other = {}, {}
    a = obj:AddLuaComponent(T)
    b = obj:AddLuaComponent(T)
    list = obj:GetLuaComponents()
  )");
  EXPECT_EQ(Eval("a ~= b"), "true");
  // Two components share the type T, and the lookup by type gives the one added first; b is
  // reachable through the list.
  EXPECT_EQ(Eval("obj:GetLuaComponent(T) == a"), "true");
  EXPECT_EQ(Eval("obj:GetLuaComponent(Other)"), "nil");
  EXPECT_EQ(Eval("list.Count"), "2");
  EXPECT_EQ(Eval("list[0] == a and list[1] == b"), "true");
  EXPECT_EQ(Eval("a.sceneObject == obj"), "true");
  ASSERT_NE(ManagerOf("o"), nullptr);
  EXPECT_EQ(ManagerOf("o")->BehaviourInfos().size(), 2u);
  // Both additions went to the same manager: the second one found the first one's manager and did
  // not add another.
  EXPECT_EQ(engine_->Find("o")->GetComponents<luabridge::LuaBehaviourManager>().size(), 1u);
}

TEST_F(BehaviourManagerTest, TypesAreMatchedByRawIdentity) {
  // Type tables whose __eq calls everything equal still name different types.
  Lua(R"(
    local same = {__eq = function() return true end}
    T1, T2 = setmetatable({}, same), setmetatable({}, same)
    assert(T1 == T2)
    a = obj:AddLuaComponent(T1)
  )");
  EXPECT_EQ(Eval("obj:GetLuaComponent(T2)"), "nil");
  EXPECT_EQ(Eval("obj:GetLuaComponent(T1) == a"), "true");
  // A nil type is a lookup that finds nothing, not an error; adding with a nil type does raise
  // one.
  EXPECT_EQ(Eval("obj:GetLuaComponent(nil)"), "nil");
}

TEST_F(BehaviourManagerTest, TheManagerIsReachableAsAComponent) {
  Lua(R"(
    T = {}
    a = obj:AddLuaComponent(T)
    manager = obj:GetComponent(CS.LuaBehaviourManager)
  )");
  EXPECT_EQ(Eval("manager:GetComponent(T) == a"), "true");
  EXPECT_EQ(Eval("manager:GetComponents()[0] == a"), "true");
  // Adding through the manager and adding through the object fill one list, so the new component
  // turns up at index 1, after `a`.
  EXPECT_EQ(Eval("manager:AddComponent(T) == obj:GetLuaComponents()[1]"), "true");
  EXPECT_EQ(Eval("manager.enabled"), "true");
}

// ------------------------------------------------------------- moments

TEST_F(BehaviourManagerTest, FrameMomentsReachOnlyTheFunctionsDefinedInAddingOrder) {
  Lua(R"(
    obj:AddLuaComponent(NotingClass("A", "Update"))
    obj:AddLuaComponent(NotingClass("B", "LateUpdate"))
    obj:AddLuaComponent(NotingClass("C", "Update", "LateUpdate"))
  )");
  engine_->Step();
  engine_->Step();
  // Each frame finishes the Update dispatch before LateUpdate begins, which is why C:Update comes
  // before B:LateUpdate. B has no Update and is passed over.
  EXPECT_EQ(TakeJournal(), (Journal{"A:Update", "C:Update", "B:LateUpdate", "C:LateUpdate",
                                    "A:Update", "C:Update", "B:LateUpdate", "C:LateUpdate"}));
}

TEST_F(BehaviourManagerTest, StartOncePerManagerAndEnableStateAfterTheFirstEnabling) {
  const char* keys = R"("Start", "OnEnable", "OnDisable")";
  Lua(std::string("A = obj:AddLuaComponent(NotingClass('A', ") + keys +
      "))  B = obj:AddLuaComponent(NotingClass('B', " + keys + "))");
  // The first AddLuaComponent creates the manager on an active object, so its enabling is past by
  // the time A is recorded, and A's OnEnable is not called.
  EXPECT_EQ(TakeJournal(), Journal{}) << "the manager was enabled before A was added";
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A:Start", "B:Start"}));

  // The start moment belongs to the manager and has been used up by the step above. C joins
  // afterwards and does not get a Start of its own.
  Lua(std::string("C = obj:AddLuaComponent(NotingClass('C', ") + keys + "))");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{}) << "added after the start moment: no Start";

  // From here on enabling reaches C as well: switching the object off and on dispatches OnDisable
  // to the three in adding order, then OnEnable in the same order.
  Lua("obj.active = false; obj.active = true");
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnDisable", "B:OnDisable", "C:OnDisable", "A:OnEnable",
                                    "B:OnEnable", "C:OnEnable"}));
  // Toggling the manager's own `enabled` gives the same calls as toggling the object.
  Lua("local m = obj:GetComponent(CS.LuaBehaviourManager); m.enabled = false; m.enabled = true");
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnDisable", "B:OnDisable", "C:OnDisable", "A:OnEnable",
                                    "B:OnEnable", "C:OnEnable"}));
  engine_->Step();
  // Enabling again does not bring back Start for A or B, nor a late one for C.
  EXPECT_EQ(TakeJournal(), Journal{});
}

TEST_F(BehaviourManagerTest, OnAnInactiveObjectTheFirstActivationEnablesAndStartsAll) {
  // The object is switched off before the component is added, so the manager's first enabling is
  // still to come, unlike on an active object, where it passes before the component is recorded.
  Lua(R"(
    obj.active = false
    obj:AddLuaComponent(NotingClass("A", "Start", "OnEnable", "Update"))
  )");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{});
  Lua("obj.active = true");
  engine_->Step();
  // OnEnable comes with the activation, then Start and Update, in that order and within the one
  // step that follows.
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnEnable", "A:Start", "A:Update"}));
}

TEST_F(BehaviourManagerTest, DestroyingAnActiveObjectDisablesAllThenDestroysAll) {
  Lua(R"(
    obj:AddLuaComponent(NotingClass("A", "OnDisable", "OnDestroy", "OnUIDestroy"))
    obj:AddLuaComponent(NotingClass("B", "OnDisable", "OnDestroy", "OnUIDestroy"))
    CS.Engine.Object.Destroy(obj)
  )");
  // Two full passes: both OnDisable calls come before the first OnDestroy. Destroying the object
  // does not call OnUIDestroy, which both classes define.
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnDisable", "B:OnDisable", "A:OnDestroy", "B:OnDestroy"}));
}

TEST_F(BehaviourManagerTest, ComponentsAddedDuringADispatchTakePartFromTheNextOne) {
  // S is added inside the Start dispatch and U inside the first Update dispatch. The counter keeps
  // later Updates from adding further U components.
  Lua(R"(
    local Adder = NotingClass("A", "Start", "Update")
    local added = 0
    function Adder:Start()
      Note("A:Start")
      obj:AddLuaComponent(NotingClass("S", "Start", "Update"))
    end
    function Adder:Update()
      Note("A:Update")
      added = added + 1
      if added == 1 then obj:AddLuaComponent(NotingClass("U", "Start", "Update")) end
    end
    obj:AddLuaComponent(Adder)
  )");
  engine_->Step();
  // S misses the Start dispatch it was added in, but the Update dispatch of the same frame is the
  // next one and includes it. U has to wait for the second frame.
  EXPECT_EQ(TakeJournal(), (Journal{"A:Start", "A:Update", "S:Update"}));
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A:Update", "S:Update", "U:Update"}));
}

// Ordinary indexing of the behaviour finds functions wherever its metatables
// keep them.
struct InheritanceCase {
  const char* name;
  const char* create;  // body of CreateLuaComponent(sceneObject, class)
};

class InheritedFunctions : public LuaBridgeTest,
                           public ::testing::WithParamInterface<InheritanceCase> {};

TEST_P(InheritedFunctions, AreFoundWhenAdded) {
  // The case's `create` text is pasted in as the function body, so it must return the behaviour
  // itself and may use `class`.
  Boot(std::string("function CreateLuaComponent(sceneObject, class) ") + GetParam().create +
       " end");
  // The assert with rawget makes sure the behaviour holds no Update of its own, so what runs below
  // was found through its metatable.
  Lua(R"(
    obj = CS.Engine.SceneObject("o")
    b = obj:AddLuaComponent(NotingClass("A", "Update", "LateUpdate"))
    assert(rawget(b, "Update") == nil)
  )");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A:Update", "A:LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    LuaBehaviours, InheritedFunctions,
    ::testing::Values(
        InheritanceCase{"IndexTable", "return setmetatable({}, {__index = class})"},
        InheritanceCase{"IndexFunction",
                        "return setmetatable({}, {__index = function(_, k) return class[k] end})"},
        InheritanceCase{"TwoLevels",
                        "local base = setmetatable({}, {__index = class}) "
                        "return setmetatable({}, {__index = base})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The functions are looked up once, when the component is added, and kept. Replacing, adding or
// removing fields on the behaviour later has no effect on what is dispatched.
TEST_F(BehaviourManagerTest, ChangingTheBehaviourAfterAddingChangesNothing) {
  Lua(R"(
    b = obj:AddLuaComponent(NotingClass("A", "Update", "OnDestroy"))
    b.Update = function() Note("replaced Update") end
    b.LateUpdate = function() Note("new LateUpdate") end
    b.OnDestroy = nil
  )");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{"A:Update"});
  // Even with the class cut off from the metatable, the next frame calls the original Update, and
  // destruction calls the original OnDestroy although the field was set to nil.
  Lua("getmetatable(b).__index = {}");  // the class itself gone
  engine_->Step();
  Lua("CS.Engine.Object.Destroy(obj)");
  EXPECT_EQ(TakeJournal(), (Journal{"A:Update", "A:OnDestroy"}));
}

// ------------------------------------------------------------- UI teardown

TEST_F(BehaviourManagerTest, UIDestroyRunsEachOnUIDestroyOnce) {
  // `manager` is a global, looked up when OnUIDestroy runs, so it may be assigned after the
  // function is defined but must be set before the first UIDestroy.
  Lua(R"(
    local Nested = NotingClass("A", "OnUIDestroy")
    function Nested:OnUIDestroy()
      Note("A:OnUIDestroy")
      manager:UIDestroy()  -- the flag is already set: nothing happens
    end
    obj:AddLuaComponent(Nested)
    obj:AddLuaComponent(NotingClass("B", "OnUIDestroy", "OnDestroy"))
    manager = obj:GetComponent(CS.LuaBehaviourManager)
    manager:UIDestroy()
    manager:UIDestroy()
  )");
  // Three calls to UIDestroy, one of them nested inside A's function, lead to one call per
  // component.
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnUIDestroy", "B:OnUIDestroy"}));
  EXPECT_TRUE(ManagerOf("o")->UIDestroyed());
  Lua("manager:LuaDispose()");
  EXPECT_TRUE(ManagerOf("o")->UIDestroyed()) << "disposal leaves the flag alone";
  // UI teardown does not stand in for disposal: B still gets its OnDestroy, while A defines none.
  EXPECT_EQ(TakeJournal(), Journal{"B:OnDestroy"});
}

TEST_F(BehaviourManagerTest, AFailingOnUIDestroyLeavesTheRestUncalledForGood) {
  Lua(R"(
    obj:AddLuaComponent(NotingClass("A", "OnUIDestroy"))
    local Failing = {OnUIDestroy = function() Note("B:OnUIDestroy"); error("B broke") end}
    obj:AddLuaComponent(Failing)
    obj:AddLuaComponent(NotingClass("C", "OnUIDestroy"))
    manager = obj:GetComponent(CS.LuaBehaviourManager)
  )");
  EXPECT_NE(ErrorOf("manager:UIDestroy()").find("B broke"), std::string::npos);
  // The flag was set before the functions ran, so the failed call counts as done: a second one
  // raises nothing, does not retry B and does not get to C.
  EXPECT_EQ(ErrorOf("manager:UIDestroy()"), "");
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnUIDestroy", "B:OnUIDestroy"}));
}

// ------------------------------------------------------------- disposal

TEST_F(BehaviourManagerTest, AfterLuaDisposeNothingReachesTheOldComponents) {
  const char* all = R"("Start", "Update", "LateUpdate", "OnEnable", "OnDisable", "OnDestroy",
                       "OnUIDestroy")";
  Lua(std::string("T = NotingClass('A', ") + all + ")  a = obj:AddLuaComponent(T)" +
      "  obj:AddLuaComponent(NotingClass('B', " + all + "))" +
      "  manager = obj:GetComponent(CS.LuaBehaviourManager)");
  // One frame uses up the Start moment, and taking the journal discards its entries, so the checks
  // below see just what disposal causes.
  engine_->Step();
  TakeJournal();
  const size_t held = Env().HeldReferences();

  // The second call finds nothing left to dispatch, so each OnDestroy appears once.
  Lua("manager:LuaDispose()  manager:LuaDispose()");
  EXPECT_EQ(TakeJournal(), (Journal{"A:OnDestroy", "B:OnDestroy"}));
  EXPECT_LT(Env().HeldReferences(), held);
  EXPECT_EQ(Eval("obj:GetLuaComponent(T)"), "nil");
  // Disposal empties the slots but does not remove them: the list keeps its length of 2 and gives
  // nil at both indexes.
  EXPECT_EQ(Eval("obj:GetLuaComponents().Count"), "2");
  EXPECT_EQ(Eval("obj:GetLuaComponents()[0] == nil and obj:GetLuaComponents()[1] == nil"), "true");

  // These would call OnDisable, OnEnable, OnUIDestroy, Update and LateUpdate on live components;
  // the disposed ones stay silent.
  Lua("obj.active = false; obj.active = true; manager:UIDestroy()");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{});

  // The manager stays usable after disposal. C takes a third slot behind the two empty ones, hence
  // the count of 3.
  Lua(std::string("c = obj:AddLuaComponent(NotingClass('C', ") + all + "))");
  EXPECT_EQ(Eval("obj:GetLuaComponents().Count"), "3");
  EXPECT_EQ(Eval("obj:GetLuaComponent(T)"), "nil");
  engine_->Step();
  Lua("CS.Engine.Object.Destroy(obj)");
  // C gets neither Start nor OnEnable, because the manager had started and was enabled before C
  // was added. Update, LateUpdate, OnDisable and OnDestroy follow as usual.
  EXPECT_EQ(TakeJournal(), (Journal{"C:Update", "C:LateUpdate", "C:OnDisable", "C:OnDestroy"}));
}

TEST_F(BehaviourManagerTest, LuaDisposeDuringADispatchEndsIt) {
  // A disposes of the manager from inside its own Update, while B is still waiting for its turn in
  // the same dispatch.
  Lua(R"(
    local Disposer = NotingClass("A", "OnDestroy")
    function Disposer:Update()
      Note("A:Update")
      obj:GetComponent(CS.LuaBehaviourManager):LuaDispose()
    end
    obj:AddLuaComponent(Disposer)
    obj:AddLuaComponent(NotingClass("B", "Update", "LateUpdate", "OnDestroy"))
  )");
  engine_->Step();
  engine_->Step();
  // Disposal calls both OnDestroy functions at once, then the interrupted Update dispatch stops
  // before B. LateUpdate and the second step find nothing to call.
  EXPECT_EQ(TakeJournal(), (Journal{"A:Update", "A:OnDestroy", "B:OnDestroy"}));
}

TEST_F(BehaviourManagerTest, AFailedLuaDisposeClearsNothingSoTheNextOneDispatchesAgain) {
  Lua(R"(
    fail = true
    obj:AddLuaComponent(NotingClass("A", "OnDestroy"))
    local Failing = {OnDestroy = function() Note("B:OnDestroy"); if fail then error("B broke") end end}
    T = obj:AddLuaComponent(Failing)
    obj:AddLuaComponent(NotingClass("C", "OnDestroy"))
    manager = obj:GetComponent(CS.LuaBehaviourManager)
  )");
  EXPECT_NE(ErrorOf("manager:LuaDispose()").find("B broke"), std::string::npos);
  // T holds the behaviour returned by the add, not its type, so it is compared with the list entry
  // directly.
  EXPECT_EQ(Eval("obj:GetLuaComponents()[1] == T"), "true") << "nothing was cleared";
  Lua("fail = false");
  EXPECT_EQ(ErrorOf("manager:LuaDispose()"), "");
  // The first attempt runs A and stops at B's error before C. The second starts from the
  // beginning, so A's OnDestroy runs twice and must put up with that.
  EXPECT_EQ(TakeJournal(),
            (Journal{"A:OnDestroy", "B:OnDestroy", "A:OnDestroy", "B:OnDestroy", "C:OnDestroy"}));
}

}  // namespace
