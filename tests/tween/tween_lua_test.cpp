// The library from Lua: callback shapes, chaining, shortcuts, errors.

#include <gtest/gtest.h>

#include "luabridge/engine_lua.h"
#include "luabridge/luabridge_lua.h"
#include "scripting/scripting.h"
#include "tests/support/lua_eval.h"
#include "tests/tween/tween_fixture.h"
#include "tween/shortcuts.h"
#include "tween/tween_lua.h"

namespace tween_test {
namespace {

using testsupport::EvalLua;
using testsupport::LuaErrorOf;
using testsupport::RunLua;

// Adds a Lua environment to the tween fixture, with the globals T and Tweens as short names for
// the scripts. The environment is made anew for each test, so script globals do not carry over.
class TweenLuaTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    luabridge::RegisterLuaTypes();
    luabridge::RegisterUIToolkitLuaTypes();
    tweening::RegisterLuaTypes();
    // The shell registers no transform type yet; this one lets the tests reach
    // the transform forms of the shortcuts.
    scripting::RegisterHostType<engine::Transform>("Engine.Transform", [](auto&) {});
    // Gives scripts a way from a scene object to its transform, which the shortcut test needs to
    // call the transform forms.
    scripting::RegisterExtensions<engine::SceneObject>(
        "TweenTest", [](auto& t) { t.Method("TestTransform", &tweening::TransformOf); });
    env = std::make_unique<scripting::LuaEnvironment>();
    RunLua(*env, "T = CS.Tweening; Tweens = T.Tweens");
  }
  // The order matters: tweens made by a script hold Lua functions, so they are cleared while the
  // environment they belong to still exists. The engine goes last, in the base class.
  void TearDown() override {
    tweening::Tweens::Clear();
    env.reset();
    TweenTest::TearDown();
  }
  std::unique_ptr<scripting::LuaEnvironment> env;
};

// Start 2 and end 10 are integers in Lua, yet the setter must get floats throughout, the last call
// included; the kinds table records which number types arrived.
TEST_F(TweenLuaTest, AValueTweenCallsTheNumberSetterAndEndsExactly) {
  RunLua(*env, R"(
    x, calls, kinds, notes = 2, 0, {}, {}
    tween = Tweens.To(function() return x end, function(v) x = v; calls = calls + 1
                        kinds[math.type(v)] = true end, 10, 1)
      :WithEase(T.EaseKind.InOutBack, 2)
      :WhenStarted(function() notes[#notes + 1] = "start" end)
      :WhenCompleted(function() notes[#notes + 1] = "complete" end)
      :WhenKilled(function() notes[#notes + 1] = "kill" end)
    same = rawequal(tween, tween:WithDelay(0))
  )");
  EXPECT_TRUE(EvalLua<bool>(*env, "same")) << "settings return the tween itself";
  EXPECT_EQ(EvalLua<int>(*env, "Tweens.PlayingCount"), 1);
  Frames(59);
  EXPECT_NE(EvalLua<double>(*env, "x"), 10);
  Frames(1);
  EXPECT_EQ(EvalLua<double>(*env, "x"), 10);
  EXPECT_EQ(EvalLua<int>(*env, "calls"), 60);
  EXPECT_TRUE(EvalLua<bool>(*env, "kinds.float and not kinds.integer"));
  EXPECT_EQ(EvalLua<std::string>(*env, "table.concat(notes, ' ')"), "start complete kill");
  EXPECT_FALSE(EvalLua<bool>(*env, "tween:IsActive()"));
  // The script's global still holds the tween here, so the references are dropped by the kill and
  // not by garbage collection.
  EXPECT_EQ(env->HeldReferences(), 0u) << "the killed tween let its Lua functions go";
}

// Alongside starts the colour tween together with the vector tween before it, so the sequence
// lasts 0.5 s and not 0.75 s. The colour is done after 15 frames and keeps its end value. The
// ThenCall function sits at the end of the sequence and still runs before the completion callback.
TEST_F(TweenLuaTest, VectorAndColourTweensAndASequence) {
  RunLua(*env, R"(
    local E = CS.Engine
    v, c, order = E.Vector3(0, 0, 0), E.Color(0, 0, 0, 1), {}
    local s = Tweens.Sequence()
    s:Then(Tweens.To(function() return v end, function(x) v = x end, E.Vector3(1, 2, 3), 0.5))
     :Alongside(Tweens.To(function() return c end, function(x) c = x end, E.Color(1, 1, 0, 0), 0.25))
     :ThenCall(function() order[#order + 1] = "called" end)
     :WhenCompleted(function() order[#order + 1] = "done" end)
    seq = s
  )");
  EXPECT_EQ(EvalLua<double>(*env, "seq:Duration()"), 0.5);
  Frames(30);
  EXPECT_TRUE(EvalLua<bool>(*env, "v.x == 1 and v.y == 2 and v.z == 3"));
  EXPECT_TRUE(EvalLua<bool>(*env, "c.r == 1 and c.g == 1 and c.b == 0 and c.a == 0"));
  EXPECT_EQ(EvalLua<std::string>(*env, "table.concat(order, ' ')"), "called done");
}

// No frame runs in this test; it only counts which tweens a kill finds.
TEST_F(TweenLuaTest, ShortcutsTakeTheirTargetsForKill) {
  auto object = engine_->CreateObject("mover");
  env->SetGlobal("mover", object);
  RunLua(*env, R"(
    local E = CS.Engine
    a = mover:TweenPosition(E.Vector3(5, 0, 0), 1)
    b = mover:TestTransform():TweenScale(2, 1)
    c = mover:TweenLocalRotation(E.Vector3(0, 0, 90), 1, T.RotationMode.AddLocalAxes)
    d = Tweens.To(function() return 0 end, function(v) end, 1, 1):WithId("menu")
    e = Tweens.To(function() return 0 end, function(v) end, 1, 1):WithTarget(mover)
  )");
  EXPECT_TRUE(EvalLua<bool>(*env, "rawequal(a.target, mover) and rawequal(b.target, mover)"))
      << "a transform's tweens have its scene object as target";
  // The transform stands for its scene object, so this finds a, b and c from the shortcuts and e,
  // which was given the object by WithTarget. Only d is left, and it goes by its id.
  EXPECT_EQ(EvalLua<int>(*env, "Tweens.Kill(mover:TestTransform())"), 4);
  EXPECT_EQ(EvalLua<int>(*env, "Tweens.Kill('menu')"), 1);
  EXPECT_EQ(EvalLua<int>(*env, "Tweens.TotalCount"), 0);
  // Errors raised on the C++ side must reach the script with a usable text: a wrong argument type
  // names the method, and a negative duration names the duration.
  EXPECT_NE(LuaErrorOf(*env, "mover:TweenPosition('far', 1)").find("TweenPosition"),
            std::string::npos);
  EXPECT_NE(LuaErrorOf(*env, "Tweens.To(function() return 0 end, function() end, 1, -2)")
                .find("duration"),
            std::string::npos);
}

// An error in a callback costs only that call. 0.25 s is 15 frames with one failing update in
// each, hence 15 errors, and the tween still reaches 1 and completes.
TEST_F(TweenLuaTest, ALuaErrorInACallbackIsLoggedAndTheTweenGoesOn) {
  RunLua(*env, R"(
    x = 0
    Tweens.To(function() return x end, function(v) x = v end, 1, 0.25)
      :WhenUpdated(function() error("update failed") end)
      :WhenCompleted(function() done = true end)
  )");
  engine::LogCapture log;
  Frames(15);
  EXPECT_EQ(log.Errors().size(), 15u);
  EXPECT_TRUE(log.Contains("Tween updated")) << log.Errors()[0];
  EXPECT_TRUE(log.Contains("update failed"));
  EXPECT_TRUE(EvalLua<bool>(*env, "done and x == 1"));
}

// A failing setter is treated more strictly than a failing callback: the first error kills the
// tween, so the other nine frames log nothing. The kill callback still runs, once.
TEST_F(TweenLuaTest, AFailingSetterKillsItsTweenOnce) {
  RunLua(*env, R"(
    kills = 0
    t = Tweens.To(function() return 0 end, function(v) error("no such label") end, 1, 1)
      :WhenKilled(function() kills = kills + 1 end)
  )");
  engine::LogCapture log;
  Frames(10);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("no such label"));
  EXPECT_EQ(EvalLua<int>(*env, "kills"), 1);
  EXPECT_FALSE(EvalLua<bool>(*env, "t:IsActive()"));
}

// The defaults are set before the tween is made, and the tween itself names no ease or auto-kill.
// At time scale 2, 15 frames are 0.5 s of tween time, which is half of the first loop. After 60
// frames both loops are over and the value is back at 0.
TEST_F(TweenLuaTest, SettingsAndEnumerationsFromLua) {
  RunLua(*env, R"(
    Tweens.defaultEase = T.EaseKind.Linear
    Tweens.defaultAutoKill = false
    Tweens.timeScale = 2
    x = 0
    t = Tweens.To(function() return x end, function(v) x = v end, 1, 1)
      :WithLoops(2, T.LoopKind.BackAndForth)
  )");
  Frames(15);
  EXPECT_NEAR(EvalLua<double>(*env, "x"), 0.5, 1e-6);
  Frames(45);
  EXPECT_EQ(EvalLua<double>(*env, "x"), 0);
  // Without auto-kill the finished tween stays active and can still report its loops.
  EXPECT_TRUE(EvalLua<bool>(*env, "t:IsActive() and t:IsComplete() and t:CompletedLoops() == 2"));
  // The same call runs in SetUp and TearDown, which keeps settings changed by one test out of the
  // next.
  tweening::Tweens::Clear();
  EXPECT_TRUE(EvalLua<bool>(*env,
                            "Tweens.defaultEase == T.EaseKind.OutQuad and "
                            "Tweens.defaultAutoKill and Tweens.timeScale == 1"))
      << "the reset brings the defaults back";
}

}  // namespace
}  // namespace tween_test
