// LuaCanvasRaycastFilter from Lua: its element, and everything below it, is
// hit or passed through by what Lua answers, or by defaultValid.

#include <string>

#include "engine/physics/camera.h"
#include "luabridge/lua_canvas_raycast_filter.h"
#include "tests/luabridge/event_forwarding_fixture.h"

namespace {

using luabridge_test::EventForwardingTest;
using luabridge_test::Journal;

// Adds one shared tap point and a stack of three elements whose click receivers reveal which of
// them the raycast let through.
class FilterTest : public EventForwardingTest {
 protected:
  // The base set-up must come first, as it starts the Lua environment and defines E.
  void SetUp() override {
    EventForwardingTest::SetUp();
    Lua("tap = E.Vector2(150, 150)");
  }
  // back and front cover the same rectangle, front on top with a child over
  // all of it; each forwards clicks. setup runs with `front` in scope.
  Journal TapAfter(const std::string& setup) {
    Lua(R"(
      back = Element("back", 100, 100, 200, 200)
      Forward(back, "PointerClick")
      front = Element("front", 100, 100, 200, 200)
      Forward(front, "PointerClick")
      inner = Element("inner", 0, 0, 200, 200, front)
      Forward(inner, "PointerClick")
    )");
    // Runs once the elements exist and before the tap, so a filter it adds takes part in that
    // tap's raycast.
    Lua(setup);
    Lua("module:Touch(tap, true, true)");
    // Clears the ground for the next call, which reuses the names and the rectangles; inner goes
    // with its parent.
    Lua("E.Object.Destroy(back); E.Object.Destroy(front)");
    return TakeJournal();
  }
};

TEST_F(FilterTest, TheAnswerDecidesWhetherTheElementIsHit) {
  struct Case {
    const char* name;
    const char* setup;
    const char* receiver;  // inner is on top; back lies behind front
  };
  // A filter on front also decides for inner, so a refusal there sends the tap to back, while one
  // on inner exposes front. A predicate overrides defaultValid, and one that returns nothing
  // counts as false. By position, the tap's x of 150 is not above 200, so the answer is no.
  // LuaDispose drops the predicate, after which defaultValid decides again.
  const Case cases[] = {
      {"no filter", "", "inner"},
      {"default", "f = front:AddComponent(CS.LuaCanvasRaycastFilter)", "inner"},
      {"defaultValid false", "front:AddComponent(CS.LuaCanvasRaycastFilter).defaultValid = false",
       "back"},
      {"on the child itself", "inner:AddComponent(CS.LuaCanvasRaycastFilter).defaultValid = false",
       "front"},
      {"disabled",
       "f = front:AddComponent(CS.LuaCanvasRaycastFilter); f.defaultValid = false; "
       "f.enabled = false",
       "inner"},
      {"predicate true",
       "f = front:AddComponent(CS.LuaCanvasRaycastFilter); f.defaultValid = false; "
       "f.OnLuaIsRaycastLocationValid = function() return true end",
       "inner"},
      {"predicate false",
       "front:AddComponent(CS.LuaCanvasRaycastFilter).OnLuaIsRaycastLocationValid = "
       "function() return false end",
       "back"},
      {"predicate nil",
       "front:AddComponent(CS.LuaCanvasRaycastFilter).OnLuaIsRaycastLocationValid = "
       "function() end",
       "back"},
      {"predicate by position",
       "front:AddComponent(CS.LuaCanvasRaycastFilter).OnLuaIsRaycastLocationValid = "
       "function(p) return p.x > 200 end",
       "back"},
      {"disposed, defaultValid false",
       "f = front:AddComponent(CS.LuaCanvasRaycastFilter); f.defaultValid = false; "
       "f.OnLuaIsRaycastLocationValid = function() return true end; f:LuaDispose()",
       "back"},
      {"disposed, defaultValid true",
       "f = front:AddComponent(CS.LuaCanvasRaycastFilter); "
       "f.OnLuaIsRaycastLocationValid = function() return false end; f:LuaDispose()",
       "inner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly one entry is expected: the topmost element hit takes the click, and those behind it
    // get nothing.
    EXPECT_EQ(TapAfter(c.setup), Journal{std::string(c.receiver) + ":PointerClick"});
  }
}

TEST_F(FilterTest, ThePredicateGetsTheScreenPointAndTheEventCamera) {
  Lua(R"(
    target = Element("target", 100, 100, 200, 200)
    f = target:AddComponent(CS.LuaCanvasRaycastFilter)
    f.OnLuaIsRaycastLocationValid = function(point, camera)
      asked = {point = point, camera = camera}
      return true
    end
  )");
  // Neither pressed nor released, yet the touch still raycasts, which is all the predicate needs
  // to be asked.
  Lua("module:Touch(tap, false, false)");
  EXPECT_EQ(Eval("asked.point == tap"), "true");
  EXPECT_EQ(Eval("asked.camera"), "nil") << "screen-space UI has no camera";

  // The raycaster reads this field at each raycast, so the next touch already passes the new
  // camera.
  raycaster_->camera = engine_->CreateObject("eye")->AddComponent<engine::Camera>();
  Lua("module:Touch(tap, false, false)");
  EXPECT_EQ(Eval("asked.camera == E.SceneObject.Find('eye'):GetComponent(E.Camera)"), "true");

  // The query from Lua.
  EXPECT_EQ(Eval("f:IsRaycastLocationValid(E.Vector2(1, 2), nil)"), "true");
  // (1, 2) lies outside the target's 100..300, so the direct query asks the predicate without
  // testing the rectangle first.
  EXPECT_EQ(Eval("asked.point == E.Vector2(1, 2) and asked.camera == nil"), "true");
  // The predicate would answer true, so the false below can come from defaultValid alone.
  Lua("f.OnLuaIsRaycastLocationValid = nil; f.defaultValid = false");
  EXPECT_EQ(Eval("f:IsRaycastLocationValid(E.Vector2(1, 2), nil)"), "false");
  EXPECT_EQ(Eval("f.defaultValid"), "false");
}

TEST_F(FilterTest, AFailingPredicateCountsAsNotHitAndIsLogged) {
  engine::LogCapture log;
  // defaultValid is true here, so a tap that reaches back shows that an error counts as a refusal
  // and does not fall back to the default.
  const Journal journal = TapAfter(
      "f = front:AddComponent(CS.LuaCanvasRaycastFilter); f.defaultValid = true; "
      "f.OnLuaIsRaycastLocationValid = function() error('shape unknown') end");
  EXPECT_EQ(journal, Journal{"back:PointerClick"});
  // The number of errors is left open, because the filter on front is consulted for front and
  // again for inner below it.
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("LuaCanvasRaycastFilter.IsRaycastLocationValid"),
            std::string::npos)
      << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("shape unknown"), std::string::npos);
  // This object has neither a rectangle nor a canvas above it; a direct query does not need them.
  Lua(R"(
    f = E.SceneObject("shape"):AddComponent(CS.LuaCanvasRaycastFilter)
    f.OnLuaIsRaycastLocationValid = function() error("shape unknown") end
  )");
  EXPECT_NE(ErrorOf("f:IsRaycastLocationValid(tap, nil)").find("shape unknown"), std::string::npos)
      << "from Lua the error is Lua's";
}

TEST_F(FilterTest, ADestroyedFilterLetsGoAndTakesNoFunction) {
  const size_t held_before = Env().HeldReferences();
  Lua(R"(
    target = Element("target", 100, 100, 200, 200)
    f = target:AddComponent(CS.LuaCanvasRaycastFilter)
    f.OnLuaIsRaycastLocationValid = function() return false end
  )");
  // Shows that the predicate is counted at all, without which the equality further down would
  // prove nothing.
  EXPECT_GT(Env().HeldReferences(), held_before);
  auto filter = engine_->Find("target")->GetComponent<luabridge::LuaCanvasRaycastFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(filter->defaultValid) << "true unless set";
  // Destroys the component alone; its object stays.
  Lua("E.Object.Destroy(f)");
  EXPECT_EQ(Eval("f.OnLuaIsRaycastLocationValid"), "nil");
  // f is still a Lua global and no collection has run, so the destruction itself must have
  // released the function.
  EXPECT_EQ(Env().HeldReferences(), held_before);
  EXPECT_NE(ErrorOf("f.OnLuaIsRaycastLocationValid = function() return true end").find("destroyed"),
            std::string::npos);
}

}  // namespace
