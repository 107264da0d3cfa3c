// What goes wrong around Lua components: adding that fails and records
// nothing, errors that end one dispatch, managers that are gone.

#include "luabridge/lua_behaviour_helper.h"
#include "luabridge/lua_behaviour_manager.h"
#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::Journal;
using luabridge_test::LuaBridgeTest;

// ------------------------------------------------------------- adding

struct RefusedCase {
  const char* name;
  // Points into one of the strings below or a literal, so that text has to outlive the tests.
  const char* entry;  // the entry script after the test helpers
  const char* type;   // the Lua type expression added
  // A fragment looked for anywhere in the error text, not the whole message.
  const char* message;
};

// gtest finds this overload by the argument's type and prints the case's name in its output
// instead of the struct's bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedAdding : public LuaBridgeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAdding, RaisesALuaErrorAndRecordsNothing) {
  const RefusedCase& c = GetParam();
  Boot(c.entry);
  // `made` has to be 0 before the first add, because the switchable factory adds 1 to it and
  // returns a plain {} only at 1. Kept is therefore accepted, and the add under test is number 2,
  // which goes to Next.
  Lua(R"(
    obj = CS.Engine.SceneObject("o")
    made = 0
    Kept = obj:AddLuaComponent({})
  )");
  // Counted after Kept was added, so what Kept itself holds is part of the baseline and only the
  // refused add can change the number.
  const size_t held = Env().HeldReferences();
  const std::string error = ErrorOf(std::string("obj:AddLuaComponent(") + c.type + ")");
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  EXPECT_EQ(Eval("obj:GetLuaComponents().Count"), "1");
  EXPECT_EQ(Eval("obj:GetLuaComponents()[0] == Kept"), "true");
  EXPECT_EQ(ManagerOf("o")->BehaviourInfos().size(), 1u);
  Env().CollectGarbage();
  EXPECT_EQ(Env().HeldReferences(), held) << "nothing of the refused component is held";
}

// Builds behaviours from a factory Lua code can switch: after the first
// (kept) component, `Next` decides what CreateLuaComponent returns.
constexpr const char* kSwitchable = R"(
  function CreateLuaComponent(sceneObject, class)
    made = made + 1
    if made == 1 then return {} end
    return Next(class)
  end
)";

// `next` is the body of Next: "return nil" gives "function Next(class) return nil end".
// CreateLuaComponent looks Next up as a global when it is called, so defining it afterwards is
// fine.
std::string Switchable(const std::string& next) {
  return std::string(kSwitchable) + "function Next(class) " + next + " end";
}

// These strings have to stay above kRefusedCases: objects at namespace scope are initialised from
// top to bottom within a file, and the table takes their c_str() pointers.
const std::string kReturnsNil = Switchable("return nil");
// Update is a proper function here, so the refusal comes from OnDestroy alone, and the held count
// also covers a component that was partly good.
const std::string kNumberKey = Switchable("return {Update = function() end, OnDestroy = 42}");
// Lua could call this value through __call, but its type is table, and a moment key has to hold a
// real function.
const std::string kCallableTableKey =
    Switchable("return {Start = setmetatable({}, {__call = function() end})}");
// The metamethod puts the key into its error. The case expects "no Update", which ties it to
// Update being the key whose read fails and to the Lua error's own text reaching the caller.
const std::string kFailingIndex =
    Switchable("return setmetatable({}, {__index = function(_, k) error('no ' .. k) end})");
const std::string kNotATable = Switchable("return 'behaviour'");

// The last case is refused for its nil type, not for what the factory returns, so it uses the
// ordinary CreateLuaComponent, which leaves `made` alone.
const RefusedCase kRefusedCases[] = {
    {"CreateLuaComponentReturnsNil", kReturnsNil.c_str(), "{}", "CreateLuaComponent returned nil"},
    {"CreateLuaComponentReturnsAString", kNotATable.c_str(), "{}", "table"},
    {"KeyHoldsANumber", kNumberKey.c_str(), "{}", "OnDestroy"},
    {"KeyHoldsACallableTable", kCallableTableKey.c_str(), "{}", "Start"},
    {"ReadingAKeyFails", kFailingIndex.c_str(), "{}", "no Update"},
    {"TheTypeIsNil", luabridge_test::kCreateLuaComponent, "nil", "the Lua type is nil"},
};

// gtest builds the test names from these strings, so each has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(LuaBehaviours, RefusedAdding, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaBridgeTest, WithoutCreateLuaComponentAddingFails) {
  Boot("-- no CreateLuaComponent");
  Lua("obj = CS.Engine.SceneObject('o')");
  EXPECT_NE(ErrorOf("obj:AddLuaComponent({})").find("Lua did not define CreateLuaComponent"),
            std::string::npos);
  // The failed add still left a manager on the object, so this is an empty list and not the nil
  // that an object without a manager gives.
  EXPECT_EQ(Eval("obj:GetLuaComponents().Count"), "0") << "the manager exists, empty";
}

// CreateLuaComponent is read when the entry script has finished: a component
// the entry script adds comes too early even when the function is defined
// above it, and the error says so; afterwards the same add works.
TEST_F(LuaBridgeTest, AddingFromTheEntryScriptNamesWhyItIsTooEarly) {
  // The pcall keeps the error inside the entry script, which then runs to its end. `obj` and
  // `early` are globals so that the checks below can reach them.
  Boot(std::string(luabridge_test::kCreateLuaComponent) + R"(
    obj = CS.Engine.SceneObject("o")
    local ok, e = pcall(function() return obj:AddLuaComponent({}) end)
    early = tostring(e)
  )");
  EXPECT_NE(Eval("early").find("CreateLuaComponent is read when the entry script has finished"),
            std::string::npos)
      << Eval("early");
  EXPECT_EQ(Eval("early").find("did not define"), std::string::npos) << Eval("early");
  EXPECT_EQ(ErrorOf("obj:AddLuaComponent({})"), "");
  EXPECT_EQ(Eval("obj:GetLuaComponents().Count"), "1");
}

TEST_F(LuaBridgeTest, WithoutALuaManagerAddingFails) {
  // Boot is not called, so lua_manager_ is null and Env(), Lua() and ErrorOf() cannot be used; the
  // add is made from C++ instead.
  scripting::LuaEnvironment env;  // a table to add, from an environment no manager owns
  auto type = env.NewTable();
  auto object = engine_->CreateObject("o");
  auto manager = object->AddComponent<luabridge::LuaBehaviourManager>();
  try {
    manager->AddComponent(type);
    FAIL() << "added without a Lua manager";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("there is no Lua manager"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(manager->BehaviourInfos().empty());
  engine_->Destroy(*object);
  // The table reference belongs to `env`, so it is let go before that environment is disposed.
  type.Reset();
  env.Dispose();
}

TEST_F(LuaBridgeTest, ADestroyedManagerTakesNoComponentsButItsObjectGetsANewOne) {
  Boot();
  // Only the manager component is destroyed; `obj` lives on, and the global `old` keeps the dead
  // manager reachable for the check below.
  Lua(R"(
    obj = CS.Engine.SceneObject("o")
    first = obj:AddLuaComponent(NotingClass("A", "OnDestroy"))
    old = obj:GetComponent(CS.LuaBehaviourManager)
    CS.Engine.Object.Destroy(old)
  )");
  EXPECT_EQ(TakeJournal(), Journal{"A:OnDestroy"});
  EXPECT_NE(ErrorOf("old:AddComponent({})").find("the manager was destroyed"), std::string::npos);
  EXPECT_EQ(Eval("obj:GetLuaComponents()"), "nil");
  Lua("second = obj:AddLuaComponent(NotingClass('B', 'Update'))");
  EXPECT_EQ(Eval("obj:GetComponent(CS.LuaBehaviourManager) ~= old"), "true");
  EXPECT_EQ(Eval("obj:GetLuaComponents().Count"), "1");
  engine_->Step();
  EXPECT_EQ(TakeJournal(), Journal{"B:Update"});
}

TEST_F(LuaBridgeTest, ADestroyedObjectTakesNoComponents) {
  Boot();
  Lua("obj = CS.Engine.SceneObject('gone')  CS.Engine.Object.Destroy(obj)");
  EXPECT_NE(ErrorOf("obj:AddLuaComponent({})").find("was destroyed"), std::string::npos);
  EXPECT_EQ(Eval("obj:GetLuaComponents()"), "nil");
}

// ------------------------------------------------------------- dispatch errors

TEST_F(LuaBridgeTest, AFailingUpdateEndsThatFramesDispatchOnly) {
  Boot();
  engine::LogCapture log;
  // B notes before it raises, so the journal shows it was reached. `failures` drops to 0 before
  // the error, so only the first frame fails.
  Lua(R"(
    obj = CS.Engine.SceneObject("o")
    obj:AddLuaComponent(NotingClass("A", "Update", "LateUpdate"))
    failures = 1
    local B = NotingClass("B", "LateUpdate")
    function B:Update()
      Note("B:Update")
      if failures > 0 then failures = failures - 1; error("B failed this frame") end
    end
    obj:AddLuaComponent(B)
    obj:AddLuaComponent(NotingClass("C", "Update", "LateUpdate"))
  )");
  engine_->Step();
  // C:Update is missing because B's error ended that dispatch. LateUpdate is a dispatch of its own
  // and still reaches all three, B included.
  EXPECT_EQ(TakeJournal(),
            (Journal{"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("LuaBehaviourManager.OnFrame"), std::string::npos)
      << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("B failed this frame"), std::string::npos) << log.Errors()[0];
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"A:Update", "B:Update", "C:Update", "A:LateUpdate",
                                    "B:LateUpdate", "C:LateUpdate"}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// A failing Start ends that frame's start dispatch; the components it did not
// reach start in the next frame, each exactly once, the failing one never
// again. A component added after the start moment still gets no Start.
TEST_F(LuaBridgeTest, AFailingStartLeavesTheRestToStartInTheNextFrame) {
  Boot();
  engine::LogCapture log;
  Lua(R"(
    obj = CS.Engine.SceneObject("o")
    local function Failing(tag)
      local class = NotingClass(tag, "Update")
      function class:Start() Note(tag .. ":Start"); error(tag .. " cannot start") end
      return class
    end
    obj:AddLuaComponent(NotingClass("A", "Start"))
    obj:AddLuaComponent(Failing("B"))
    obj:AddLuaComponent(Failing("C"))
    obj:AddLuaComponent(NotingClass("D", "Start", "Update"))
  )");
  engine_->Step();
  // B's error keeps C and D from starting, yet their Update runs in this same frame: an Update
  // does not wait for its component's Start. A has no Update.
  EXPECT_EQ(TakeJournal(), (Journal{"A:Start", "B:Start", "B:Update", "C:Update", "D:Update"}));
  Lua("obj:AddLuaComponent(NotingClass('E', 'Start'))");
  engine_->Step();
  // The start dispatch resumes after B, at C, which fails in turn and puts D off once more.
  // E:Start is absent here and in the later frames.
  EXPECT_EQ(TakeJournal(), (Journal{"C:Start", "B:Update", "C:Update", "D:Update"}));
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"D:Start", "B:Update", "C:Update", "D:Update"}));
  engine_->Step();
  EXPECT_EQ(TakeJournal(), (Journal{"B:Update", "C:Update", "D:Update"}));
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("B cannot start"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[1].find("C cannot start"), std::string::npos) << log.Errors()[1];
  for (const auto& line : log.Errors())
    EXPECT_NE(line.find("LuaBehaviourManager.OnBeforeFirstFrame"), std::string::npos) << line;
}

TEST_F(LuaBridgeTest, AFailingOnDestroyInTheDestroyStepIsLogged) {
  Boot();
  engine::LogCapture log;
  Lua(R"(
    obj = CS.Engine.SceneObject("o")
    obj:AddLuaComponent({OnDestroy = function() error("cannot let go") end})
    CS.Engine.Object.Destroy(obj)
  )");
  // No Step comes in between: the error is in the log by the time the Lua chunk has returned.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("cannot let go"), std::string::npos) << log.Errors()[0];
}

}  // namespace
