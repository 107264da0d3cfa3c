// The forwarding family from Lua: each member takes exactly its kind and hands
// Lua the engine's record itself; which receiver the engine picks when members
// have no function, are disabled, inactive or destroyed; errors; the used flag.

#include <memory>
#include <string>

#include "engine/events/event_routing.h"
#include "host/lua_event_handler.h"
#include "tests/luabridge/event_forwarding_fixture.h"

namespace {

using engine::EventKind;
using luabridge_test::EventForwardingTest;
using luabridge_test::Journal;

// The record class a kind is delivered with: pointer data, axis data, or the plain base record for
// kinds that need neither.
enum class Record { Pointer, Base, Axis };

// One row per forwarding class. kind_name is the part the Lua names share: "Drag" gives the class
// LuaDragHandler, the field OnLuaDrag and the operation OnDrag.
struct Member {
  EventKind kind;
  const char* kind_name;
  Record record;
};

// A kind missing here would go untested in both directions, since the rows serve as the members
// under test and as the kinds each member must refuse.
constexpr Member kMembers[] = {
    {EventKind::PointerEnter, "PointerEnter", Record::Pointer},
    {EventKind::PointerExit, "PointerExit", Record::Pointer},
    {EventKind::PointerDown, "PointerDown", Record::Pointer},
    {EventKind::PointerUp, "PointerUp", Record::Pointer},
    {EventKind::PointerClick, "PointerClick", Record::Pointer},
    {EventKind::InitializePotentialDrag, "InitializePotentialDrag", Record::Pointer},
    {EventKind::BeginDrag, "BeginDrag", Record::Pointer},
    {EventKind::Drag, "Drag", Record::Pointer},
    {EventKind::EndDrag, "EndDrag", Record::Pointer},
    {EventKind::Drop, "Drop", Record::Pointer},
    {EventKind::Scroll, "Scroll", Record::Pointer},
    {EventKind::UpdateSelected, "UpdateSelected", Record::Base},
    {EventKind::Select, "Select", Record::Base},
    {EventKind::Deselect, "Deselect", Record::Base},
    {EventKind::Move, "Move", Record::Axis},
    {EventKind::Submit, "Submit", Record::Base},
    {EventKind::Cancel, "Cancel", Record::Base},
};

class MemberTest : public EventForwardingTest {
 protected:
  // Gives a fresh, unused record of the class the kind expects. The caller gets a base pointer,
  // but the object keeps its real class, which delivery and the Lua binding depend on.
  std::shared_ptr<engine::BaseEventData> MakeRecord(Record record) {
    switch (record) {
      case Record::Pointer:
        return std::make_shared<engine::PointerEventData>(system_);
      case Record::Axis:
        return std::make_shared<engine::AxisEventData>(system_);
      case Record::Base:
        break;
    }
    return std::make_shared<engine::BaseEventData>(system_);
  }
};

// Takes each member through its whole life: created without a function, given one, called by the
// engine and by Lua, cleared, then destroyed. The objects have distinct names, such as "o_Drag",
// so Find cannot return one from an earlier round.
TEST_F(MemberTest, EachMemberTakesItsOneKindAndHandsLuaTheRecordItself) {
  // Taken before any member exists, so the count at the end shows whether a function was left
  // behind.
  const size_t held_before = Env().HeldReferences();
  for (const Member& m : kMembers) {
    const std::string kind = m.kind_name;
    const std::string type = "Lua" + kind + "Handler";
    const std::string field = "OnLua" + kind;
    SCOPED_TRACE(type);
    // The chunk below builds the class name from this global.
    Env().SetGlobal("kind", kind);
    Lua(R"(
      object = E.SceneObject("o_" .. kind, ui)
      h = object:AddComponent(CS["Lua" .. kind .. "Handler"])
      seen = nil
    )");
    auto object = engine_->Find("o_" + kind);
    ASSERT_NE(object, nullptr);
    // Looked up through the common base class, so one line serves all the member types.
    auto handler = object->GetComponent<host::LuaEventHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->KindName(), type) << "log lines name the member";
    // Compares addresses within the same table, so just the member's own row may answer true; the
    // other 16 must be refused.
    for (const Member& other : kMembers)
      EXPECT_EQ(engine::EventRouting::CanHandle(object.get(), other.kind), &other == &m)
          << other.kind_name;
    EXPECT_EQ(Eval("h." + field), "nil") << "no function until Lua assigns one";

    Lua("h." + field + " = function(data) seen = data; data:Use() end");
    auto record = MakeRecord(m.record);
    Env().SetGlobal("record", record);
    EXPECT_TRUE(engine::EventRouting::Execute(object, *record, m.kind));
    EXPECT_TRUE(record->Used()) << "Lua's Use() is the engine's";
    // rawequal skips any __eq metamethod, so this proves that Lua got the very same object and not
    // an equal copy.
    EXPECT_EQ(Eval("rawequal(seen, record)"), "true");

    // The event operation, called from Lua, forwards too.
    auto passed_on = MakeRecord(m.record);
    // A second record, because the first is already used and already stored in seen; neither check
    // below could fail with it.
    Env().SetGlobal("passed_on", passed_on);
    Lua("h:On" + kind + "(passed_on)");
    EXPECT_TRUE(passed_on->Used());
    EXPECT_EQ(Eval("rawequal(seen, passed_on)"), "true");

    // Cleared: the member still takes the event, and drops it.
    Lua("h:ClearLuaEvent()");
    EXPECT_EQ(Eval("h." + field), "nil");
    // The earlier function left the record used. Without the reset, the last check here could not
    // show that nothing ran.
    record->Reset();
    // Execute reports that a receiver took the event, not that a Lua function ran.
    EXPECT_TRUE(engine::EventRouting::Execute(object, *record, m.kind));
    EXPECT_FALSE(record->Used());

    // Destroyed: the function is gone, and none can be given any more.
    Lua("h." + field + " = function(data) data:Use() end; E.Object.Destroy(object)");
    // The function was assigned again just before the destruction, so reading nil shows that
    // destroying the object released it.
    EXPECT_EQ(Eval("h." + field), "nil");
    EXPECT_NE(ErrorOf("h." + field + " = function() end").find("destroyed"), std::string::npos);
    // Assigning nil stays allowed after destruction, so clean-up code in Lua need not check first.
    EXPECT_EQ(ErrorOf("h." + field + " = nil"), "");
  }
  // One nil clears all five names, as Lua fills the missing values with nil. Otherwise the globals
  // would keep the last round's objects reachable through the collection.
  Lua("h, seen, record, passed_on, object = nil");
  Env().CollectGarbage();
  EXPECT_EQ(Env().HeldReferences(), held_before) << "no member holds a function any more";
}

TEST_F(MemberTest, TheEventOperationTakesOnlyItsRecordKind) {
  Lua(R"(
    o = E.SceneObject("o")
    click = o:AddComponent(CS.LuaPointerClickHandler)
    move = o:AddComponent(CS.LuaMoveHandler)
  )");
  EXPECT_NE(ErrorOf("click:OnPointerClick(E.Events.BaseEventData(es))"), "");
  // Pointer data is no substitute for axis data, although both derive from the base record.
  EXPECT_NE(ErrorOf("move:OnMove(E.Events.PointerEventData(es))"), "");
  EXPECT_NE(ErrorOf("click:OnPointerClick(nil)"), "");
  EXPECT_NE(ErrorOf("click.OnLuaPointerClick = 3"), "");
  EXPECT_EQ(ErrorOf("click:OnPointerClick(E.Events.PointerEventData(es))"), "") << "no function: nothing";
}

// The function to run is fixed when an event arrives. Replacing or clearing it from inside does
// not cut the running call short, and takes effect with the next event.
TEST_F(MemberTest, ANewFunctionServesFromTheNextEventOn) {
  Lua(R"(
    button = Element("button", 100, 100, 200, 100)
    h = button:AddComponent(CS.LuaPointerClickHandler)
    local function second(data) Note("second") end
    h.OnLuaPointerClick = function(data)
      Note("first")
      h.OnLuaPointerClick = second  -- replaced while it runs
      Note("first still running")
    end
    tap = E.Vector2(150, 150)
  )");
  // With both flags true, one call presses and releases, so each call is a complete tap.
  Lua("module:Touch(tap, true, true)");
  Lua("module:Touch(tap, true, true)");
  EXPECT_EQ(TakeJournal(), (Journal{"first", "first still running", "second"}));
  Lua("h.OnLuaPointerClick = function(data) h:ClearLuaEvent(); Note('cleared itself') end");
  // The first tap clears the function and still finishes its note; the second is taken by the
  // member without a function and leaves no trace.
  Lua("module:Touch(tap, true, true); module:Touch(tap, true, true)");
  EXPECT_EQ(TakeJournal(), (Journal{"cleared itself"}));
}

// Which of a parent's and a child's receivers gets a tap on the child, by what
// the child carries. The parent forwards clicks to Lua.
TEST_F(EventForwardingTest, TheNearestTakingReceiverGetsTheEventWithOrWithoutAFunction) {
  struct Case {
    const char* name;
    const char* child_setup;  // Lua, with `child` the tapped object
    Journal expected;
  };
  // A receiver without a function still stops the event at the child, whereas a disabled or
  // destroyed one is passed over and the event climbs to the parent. An inactive child is not hit
  // at all, so the tap lands on the parent directly. In the last case press and click find their
  // receivers separately: the child takes the press, the parent the click.
  const Case cases[] = {
      {"a function", "Forward(child, 'PointerClick')", {"child:PointerClick"}},
      {"no function: swallowed", "child:AddComponent(CS.LuaPointerClickHandler)", {}},
      {"cleared: swallowed", "Forward(child, 'PointerClick'):ClearLuaEvent()", {}},
      {"disabled", "Forward(child, 'PointerClick').enabled = false", {"parent:PointerClick"}},
      {"inactive object",
       "Forward(child, 'PointerClick'); child.active = false",
       {"parent:PointerClick"}},
      {"destroyed", "E.Object.Destroy(Forward(child, 'PointerClick'))", {"parent:PointerClick"}},
      {"nothing", "", {"parent:PointerClick"}},
      {"another kind only",
       "Forward(child, 'PointerDown')",
       {"child:PointerDown", "parent:PointerClick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lua(R"(
      parent = Element("parent", 100, 100, 400, 400)
      Forward(parent, "PointerClick")
      child = Element("child", 0, 0, 100, 100, parent)
    )");
    Lua(c.child_setup);
    // The child covers 100..200 and the parent 100..500, so the point lies in both.
    Lua("module:Touch(E.Vector2(150, 150), true, true)");
    EXPECT_EQ(TakeJournal(), c.expected);
    // The next case builds elements with the same names in the same place; leftovers would lie
    // under its tap too.
    Lua("E.Object.Destroy(parent)");
  }
}

TEST_F(EventForwardingTest, AnErrorEndsOneDeliveryAndReachesTheLog) {
  Lua(R"(
    button = Element("button", 100, 100, 200, 100)
    failing = button:AddComponent(CS.LuaPointerClickHandler)
    failing.OnLuaPointerClick = function(data) error("click went wrong") end
    Forward(button, "PointerClick")
    Forward(button, "PointerUp")
  )");
  {
    // Limited to this block, so the direct call from Lua further down is outside the capture.
    engine::LogCapture log;
    // The failing function must not raise out of Touch, or this chunk itself would fail.
    Lua("module:Touch(E.Vector2(150, 150), true, true)");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("LuaPointerClickHandler.OnPointerClick"), std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("click went wrong"), std::string::npos);
  }
  // The release is delivered before the click. The noting click receiver sits on the same object
  // as the failing one and was added after it, so the error did not end the round.
  EXPECT_EQ(TakeJournal(), (Journal{"button:PointerUp", "button:PointerClick"}))
      << "the other receivers still get theirs";
  // Called from Lua, the error is Lua's.
  EXPECT_NE(ErrorOf("failing:OnPointerClick(E.Events.PointerEventData(es))").find("click went wrong"),
            std::string::npos);
}

// The used flag Lua sets is what the input module goes by: a selected object
// whose update-selected receiver uses the event holds back that frame's submit.
TEST_F(EventForwardingTest, UseFromLuaIsSeenByTheInputModule) {
  for (const bool uses : {false, true}) {
    SCOPED_TRACE(uses ? "used" : "not used");
    // The function reads this global when it runs, so the same Lua chunk serves both rounds.
    Env().SetGlobal("uses", uses);
    Lua(R"(
      field = Element("field", 100, 100, 200, 100)
      field:AddComponent(CS.LuaUpdateSelectedHandler).OnLuaUpdateSelected = function(data)
        if uses then data:Use() end
      end
      Forward(field, "Submit")
      es:SetSelectedObject(field)
    )");
    module_->Input().PressButton("Submit");
    // The frame sends update-selected to the selected object before it considers the submit
    // button, so a used record can still hold the submit back.
    engine_->Step();
    // Released so that the next round starts with a fresh press.
    module_->Input().ReleaseButton("Submit");
    EXPECT_EQ(TakeJournal(), uses ? Journal{} : Journal{"field:Submit"});
    Lua("E.Object.Destroy(field)");
  }
}

}  // namespace
