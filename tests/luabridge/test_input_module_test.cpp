// TestInputModule from Lua: simulated taps and drags of finger 0, with Lua
// forwarding members journaling what reaches each object.

#include <string>

#include "tests/luabridge/event_forwarding_fixture.h"

namespace {

using luabridge_test::EventForwardingTest;
using luabridge_test::Journal;

// The panel covers 100 to 500 on both axes and label, its child, 100 to 200, so (150, 150) is over
// label and (300, 300) over panel alone. Label forwards nothing, so events that reach panel from
// onLabel have climbed to the parent. (900, 100), used below, lies over none of the three.
class TestInputModuleTest : public EventForwardingTest {
 protected:
  void SetUp() override {
    EventForwardingTest::SetUp();
    Lua(R"(
      panel = Element("panel", 100, 100, 400, 400)
      ForwardAll(panel)
      label = Element("label", 0, 0, 100, 100, panel)  -- receives nothing itself
      elsewhere = Element("elsewhere", 600, 600, 100, 100)
      ForwardAll(elsewhere)
      onLabel, onPanel, onElsewhere = E.Vector2(150, 150), E.Vector2(300, 300), E.Vector2(650, 650)
    )");
  }
};

// The first flag asks for the press events and the second for the release events, so a finger held
// across calls is a press-only call followed by a release-only one. The object under the finger at
// release decides whether a click follows.
TEST_F(TestInputModuleTest, TouchSendsWhatItsTwoFlagsAskFor) {
  struct Case {
    const char* call;
    Journal expected;
  };
  const Case cases[] = {
      {"module:Touch(onPanel, true, true)",
       {"panel:PointerEnter", "panel:PointerDown", "panel:InitializePotentialDrag",
        "panel:PointerUp", "panel:PointerClick", "panel:PointerExit"}},
      {"module:Touch(onPanel, false, false)", {}},
      {"module:Touch(onPanel, true, false)",
       {"panel:PointerEnter", "panel:PointerDown", "panel:InitializePotentialDrag"}},
      // A press and its release in two calls, over the same object.
      {"module:Touch(onPanel, true, false); module:Touch(onLabel, false, true)",
       {"panel:PointerEnter", "panel:PointerDown", "panel:InitializePotentialDrag",
        "panel:PointerUp", "panel:PointerClick", "panel:PointerExit"}},
      // Released elsewhere: up to the pressed object, no click.
      {"module:Touch(onPanel, true, false); module:Touch(onElsewhere, false, true)",
       {"panel:PointerEnter", "panel:PointerDown", "panel:InitializePotentialDrag",
        "panel:PointerUp", "panel:PointerExit"}},
      {"module:Touch(E.Vector2(900, 100), true, true)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Lua(c.call);
    EXPECT_EQ(TakeJournal(), c.expected);
    // A press-only case leaves panel pressed; without this release its remaining events would land
    // in the journal of the next case.
    Lua("module:Touch(E.Vector2(900, 100), false, true)");  // lift the finger, over nothing
    TakeJournal();
  }
}

TEST_F(TestInputModuleTest, ATapOverAButtonIsDownUpClickInThisOrder) {
  // The members are added in the reverse of the expected order, so that order has to come from the
  // module and not from the order of the components.
  Lua(R"(
    button = Element("button", 600, 100, 200, 100)
    for _, kind in ipairs({"PointerClick", "PointerUp", "PointerDown"}) do Forward(button, kind) end
    module:Touch(E.Vector2(650, 150), true, true)
  )");
  EXPECT_EQ(TakeJournal(),
            (Journal{"button:PointerDown", "button:PointerUp", "button:PointerClick"}));
}

TEST_F(TestInputModuleTest, TouchWithoutFlagsOnlyRefreshesFingerZero) {
  Lua("module:Touch(onLabel, false, false)");
  EXPECT_EQ(TakeJournal(), Journal{});
  EXPECT_TRUE(module_->Input().simulateMouseWithTouches);
  Lua("finger = module:PointerData(0)");
  EXPECT_EQ(Eval("finger.position == onLabel"), "true");
  EXPECT_EQ(Eval("finger.pointerCurrentRaycast.object == label"), "true");
  EXPECT_EQ(Eval("finger.pointerPress"), "nil");
  Lua("module:Touch(onElsewhere, false, false)");
  // rawequal bypasses any __eq metamethod, so this compares the identity of the Lua values. A
  // finger record saved by a script must therefore follow later touches.
  EXPECT_EQ(Eval("rawequal(module:PointerData(0), finger)"), "true") << "one record for finger 0";
  EXPECT_EQ(Eval("finger.pointerCurrentRaycast.object == elsewhere"), "true");
  EXPECT_EQ(Eval("module:PointerData(1)"), "nil");
  EXPECT_EQ(TakeJournal(), Journal{});
}

// Drag needs no press before it: it marks finger 0 as dragging and looks upward from the object
// hit, here from label to panel. When no drag receiver is found, pointerDrag falls back to nil.
TEST_F(TestInputModuleTest, DragSendsOnlyDragToTheNearestDragReceiver) {
  Lua("module:Drag(onLabel)");
  EXPECT_EQ(TakeJournal(), Journal{"panel:Drag"});
  Lua("finger = module:PointerData(0)");
  EXPECT_EQ(Eval("finger.dragging"), "true");
  EXPECT_EQ(Eval("finger.pointerDrag == panel"), "true");

  Lua("module:Drag(E.Vector2(900, 100))");
  EXPECT_EQ(TakeJournal(), Journal{}) << "nothing under the finger";
  EXPECT_EQ(Eval("finger.pointerDrag"), "nil");

  // Over an object without drag receivers above it.
  Lua("plain = Element('plain', 600, 100, 100, 100); Forward(plain, 'PointerClick')");
  Lua("module:Drag(E.Vector2(650, 150))");
  EXPECT_EQ(TakeJournal(), Journal{});
}

TEST_F(TestInputModuleTest, BadCallsAreLuaErrors) {
  // 0/0 is NaN in Lua and math.huge below is infinity; both must be refused with an error that
  // speaks of finite numbers.
  EXPECT_NE(ErrorOf("module:Touch(E.Vector2(0/0, 1), true, true)").find("finite"),
            std::string::npos);
  EXPECT_NE(ErrorOf("module:Drag(E.Vector2(1, math.huge))").find("finite"), std::string::npos);
  EXPECT_NE(ErrorOf("module:Touch(E.Vector2(1, 1), true)"), "");
  const std::string alone =
      ErrorOf("E.SceneObject('alone'):AddComponent(CS.TestInputModule):Touch(onPanel, true, true)");
  EXPECT_NE(alone.find("event system"), std::string::npos) << alone;
  // A refused call must fail before it sends anything, so the four errors leave the journal empty.
  EXPECT_EQ(TakeJournal(), Journal{});
}

}  // namespace

// A real button on a canvas with the engine's graphic raycaster, built and
// tapped from Lua; `icon` is an image inside the button, carrying what the
// case gives it.
TEST_F(EventForwardingTest, ATapOnAButtonReachesItsListenersUnlessAnInnerMemberTakesTheClick) {
  struct Case {
    const char* name;
    const char* icon_setup;
    Journal expected;
  };
  // The click goes to the innermost object with an enabled click receiver, even one that has no
  // function set, and then neither ok nor its listener hears of it. Down and up still reach ok,
  // since icon has no receiver for those.
  const Case cases[] = {
      {"a plain icon", "", {"ok:PointerDown", "ok:PointerUp", "onClick", "ok:PointerClick"}},
      {"a member without function",
       "icon:AddComponent(CS.LuaPointerClickHandler)",
       {"ok:PointerDown", "ok:PointerUp"}},
      {"a member with a function",
       "Forward(icon, 'PointerClick')",
       {"ok:PointerDown", "ok:PointerUp", "icon:PointerClick"}},
      {"a disabled member",
       "Forward(icon, 'PointerClick').enabled = false",
       {"ok:PointerDown", "ok:PointerUp", "onClick", "ok:PointerClick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The icon sits at (10, 10) inside ok and spans 110 to 170 on both axes, so the tap at (130,
    // 130) hits icon first and climbs from there.
    Lua(R"(
      screen = E.SceneObject("Screen")
      screen:AddComponent(E.UI.Canvas)
      screen:AddComponent(E.UI.GraphicRaycaster)
      local ok = Element("ok", 100, 100, 200, 80, screen)
      ok:AddComponent(E.UI.Image)
      ok:AddComponent(E.UI.Button).onClick:AddListener(function() Note("onClick") end)
      for _, kind in ipairs({"PointerDown", "PointerUp", "PointerClick"}) do Forward(ok, kind) end
      icon = Element("icon", 10, 10, 60, 60, ok)
      icon:AddComponent(E.UI.Image)
    )");
    Lua(c.icon_setup);
    Lua("module:Touch(E.Vector2(130, 130), true, true)");
    EXPECT_EQ(TakeJournal(), c.expected);
    // Takes the Lua function out of the button's event before the screen is destroyed, so the case
    // leaves no listener behind for the next one.
    Lua("screen:GetChild(0):GetComponent(E.UI.Button).onClick:RemoveAllListeners()");
    Lua("E.Object.Destroy(screen)");
  }
}
