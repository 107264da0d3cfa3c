// The engine's UI and event types as Lua uses them: placing a rectangle, a
// button's click listeners, the event records and passing events on by kind.

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/luabridge/event_forwarding_fixture.h"

namespace {

using luabridge_test::EventForwardingTest;
using luabridge_test::Journal;

TEST_F(EventForwardingTest, ARectanglePlacedFromLuaIsWhereTheEngineHitsIt) {
  // Both anchors are the same point, the middle of the canvas's bottom edge, so sizeDelta is the
  // size itself. The rectangle covers x 440 to 640 and y 60 to 140 on the screen.
  Lua(R"(
    o = E.SceneObject("o", ui)
    r = o:AddComponent(E.UI.UIRectangle)
    r.anchorMin = E.Vector2(0.5, 0)
    r.anchorMax = E.Vector2(0.5, 0)
    r.sizeDelta = E.Vector2(200, 80)
    r.anchoredPosition = E.Vector2(0, 100)
  )");
  auto rectangle = engine_->Find("o")->GetComponent<engine::ui::UIRectangle>();
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(rectangle->SizeDelta(), (engine::Vector2{200, 80}));
  // The screen is 1080 wide: the centre line is x = 540, the pivot (0.5, 0.5)
  // sits 100 up.
  EXPECT_TRUE(rectangle->ContainsScreenPoint({540, 100}));
  // Five units inside the lower left corner (440, 60); the point after it lies 10 above the top
  // edge at 140.
  EXPECT_TRUE(rectangle->ContainsScreenPoint({445, 65}));
  EXPECT_FALSE(rectangle->ContainsScreenPoint({540, 150}));
  EXPECT_EQ(Eval("r:ContainsScreenPoint(E.Vector2(635, 135))"), "true");
  // The pivot sits at (540, 100) on the screen: a point 40 right and 10 up of it.
  Lua("p = r:ScreenPointToLocalPoint(E.Vector2(580, 110))");
  // 580 - 540 = 40 and 110 - 100 = 10, printed with ".0" because the coordinates are Lua floats.
  EXPECT_EQ(Eval("p.x .. ' ' .. p.y"), "40.0 10.0");
  // `rect` is measured from the pivot: with the pivot in the middle of a width of 200, the left
  // edge is at -100.
  EXPECT_EQ(Eval("r.rect.width == 200 and r.rect.height == 80 and r.rect.x == -100"), "true");
  EXPECT_EQ(Eval("o:AddComponent(E.UI.UIRectangle) == r"), "true") << "one rectangle per object";
  EXPECT_EQ(Eval("o:GetComponent(E.UI.UIRectangle) == r"), "true");
  // 0/0 is NaN in Lua.
  EXPECT_NE(ErrorOf("r.sizeDelta = E.Vector2(0/0, 1)").find("finite"), std::string::npos);
}

TEST_F(EventForwardingTest, AButtonCallsTheLuaListenersWhileInteractable) {
  // AddListener returns a value that RemoveListener takes, so `second` is kept to remove just that
  // listener later.
  Lua(R"(
    button = Element("button", 100, 100, 200, 80):AddComponent(E.UI.Button)
    clicks = button.onClick
    clicks:AddListener(function() Note("first") end)
    second = clicks:AddListener(function() Note("second") end)
  )");
  auto button = engine_->Find("button")->GetComponent<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(TakeJournal(), (Journal{"first", "second"}));
  EXPECT_EQ(Eval("clicks.listenerCount"), "2");
  Lua("clicks:RemoveListener(second); button:Click()");
  EXPECT_EQ(TakeJournal(), (Journal{"first"}));
  Lua("button.interactable = false");
  // The result says whether the click was accepted; a button that is not interactable returns
  // false and calls no listener.
  EXPECT_EQ(Eval("button:Click()"), "false");
  EXPECT_EQ(TakeJournal(), Journal{});
  // The failing listener comes after "first", so "first" is still noted before the error reaches
  // whoever called Click.
  Lua("button.interactable = true; clicks:AddListener(function() error('listener failed') end)");
  EXPECT_NE(ErrorOf("button:Click()").find("listener failed"), std::string::npos);
  EXPECT_EQ(TakeJournal(), (Journal{"first"}));

  const size_t held = Env().HeldReferences();
  Lua("button.onClick:RemoveAllListeners()");
  // "second" was removed earlier, so the two are "first" and the failing one.
  EXPECT_EQ(Env().HeldReferences(), held - 2) << "the two listeners left let go";
  // Still true without listeners: the result depends on the button, not on whether anybody
  // listens.
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(TakeJournal(), Journal{});
  EXPECT_NE(ErrorOf("clicks:AddListener(nil)"), "");
}

TEST_F(EventForwardingTest, EventRecordsFromLuaAreTheEnginesRecords) {
  Lua(R"(
    d = E.Events.PointerEventData(es)
    d.position = E.Vector2(3, 4)
    d.button = E.Events.PointerButton.Right
    a = E.Events.AxisEventData(es)
    a.moveDir = E.Events.MoveDirection.Up
  )");
  EXPECT_EQ(Eval("d.used"), "false");
  Lua("d:Use()");
  EXPECT_EQ(Eval("d.used"), "true");
  EXPECT_EQ(Eval("d.button == E.Events.PointerButton.Right and d.position == E.Vector2(3, 4)"),
            "true");
  EXPECT_EQ(Eval("a.moveDir == E.Events.MoveDirection.Up"), "true");
  EXPECT_NE(ErrorOf("d.used = false"), "") << "used is read-only; Reset clears it";
  Lua("d:Reset()");
  EXPECT_EQ(Eval("d.used"), "false");
  EXPECT_EQ(Eval("E.Events.EventSystem.current == es"), "true");
  EXPECT_EQ(Eval("module.eventSystem == es"), "true");

  // Passing an event on by kind, as a forwarding function may.
  Lua(R"(
    target = Element("target", 100, 100, 50, 50)
    Forward(target, "PointerClick")
    inner = Element("inner", 0, 0, 50, 50, target)
    found = E.Events.EventRouting.GetEventHandler(inner, E.Events.EventKind.PointerClick)
    E.Events.EventRouting.ExecuteHierarchy(inner, d, E.Events.EventKind.PointerClick)
  )");
  // `inner` has no handler of its own, so the search goes up to its parent.
  EXPECT_EQ(Eval("found == target"), "true");
  EXPECT_EQ(TakeJournal(), Journal{"target:PointerClick"});
  // CanHandle looks at the object alone and does not climb to `target`.
  EXPECT_EQ(Eval("E.Events.EventRouting.CanHandle(inner, E.Events.EventKind.PointerClick)"),
            "false");
  // A pointer kind needs pointer event data; a plain BaseEventData is refused with an error.
  EXPECT_NE(ErrorOf("E.Events.EventRouting.Execute(target, E.Events.BaseEventData(es), "
                    "E.Events.EventKind.PointerClick)")
                .find("pointer event data"),
            std::string::npos);

  // What the raycaster finds, as the module sees it.
  Lua("d.position = E.Vector2(120, 120); hits = es:RaycastAll(d)");
  // `inner` sits at its parent's lower left corner with the same size, so both cover 100 to 150
  // each way and contain (120, 120).
  EXPECT_EQ(Eval("hits.Count"), "2");
  // The raycaster visits `target` first (depth 0) and then `inner` (depth 1); RaycastAll gives the
  // topmost first, so their order is turned round.
  EXPECT_EQ(Eval("hits[0].object == inner and hits[1].object == target"), "true");
  EXPECT_EQ(Eval("hits[0].isValid"), "true");
}

}  // namespace
