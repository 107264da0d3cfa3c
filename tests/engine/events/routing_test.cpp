// Routing: which receiver an event reaches, and what a receiver may do to the
// delivery while it runs.

#include <stdexcept>

#include "tests/engine/events/events_fixture.h"

namespace {

using engine::EventKind;
using engine::EventRouting;
using engine::PointerClickReceiver;
using engine::PointerEventData;
using eventstest::AllListener;
using eventstest::ClickListener;
using eventstest::EventsTest;
using eventstest::Journal;
using eventstest::Listener;
using eventstest::Ref;
using eventstest::SceneObject;

// A click receiver that does nothing with the event.
class SilentClick : public engine::Behaviour, public PointerClickReceiver {
 public:
  void OnPointerClick(PointerEventData&) override {}
};

// A click receiver that is a plain component, not a behaviour.
class PlainClick : public engine::Component, public PointerClickReceiver {
 public:
  // The journal is borrowed through a raw pointer and must outlive the component.
  explicit PlainClick(Journal* journal) : journal_(journal) {}
  // Writes a fixed name rather than that of its object, so the expected entry is
  // plain:PointerClick although the receiver sits on leaf.
  void OnPointerClick(PointerEventData&) override { journal_->push_back("plain:PointerClick"); }

 private:
  Journal* journal_;
};

// root > mid > leaf; a click is routed up from leaf.
struct Tree {
  Ref<SceneObject> root, mid, leaf;
  Journal* journal;
  // Fits component types that can be built from the journal alone. A SilentClick takes no journal
  // and is added to the object directly instead.
  template <class L>
  Ref<L> On(const Ref<SceneObject>& object) {
    return object->AddComponent<L>(journal);
  }
};

struct RouteCase {
  const char* name;
  std::function<void(Tree&)> build;
  Journal expected;
  const char* handler;  // the object ExecuteHierarchy reports; "" for none
};

void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name;
}

class Routing : public EventsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, ClickGoesToTheNearestReceiverThatTakesEvents) {
  Tree tree{engine_->CreateObject("root"), nullptr, nullptr, &journal_};
  tree.mid = engine_->CreateObject("mid", tree.root);
  tree.leaf = engine_->CreateObject("leaf", tree.mid);
  GetParam().build(tree);

  auto data = std::make_shared<PointerEventData>(system_);
  // The lookup comes before the delivery, so nothing a receiver does can influence it. Both must
  // name the same object, or both none.
  auto found = EventRouting::GetEventHandler<PointerClickReceiver>(tree.leaf);
  auto handler = EventRouting::ExecuteHierarchy<PointerClickReceiver>(tree.leaf, *data);

  EXPECT_EQ(Take(), GetParam().expected);
  EXPECT_EQ(handler ? handler->Name() : "", GetParam().handler);
  EXPECT_EQ(found, handler);
}

const RouteCase kRouteCases[] = {
    {"NoReceiver", [](Tree&) {}, {}, ""},
    {"ReceiverOnAnAncestor",
     [](Tree& t) { t.On<ClickListener>(t.root); },
     {"root:PointerClick"},
     "root"},
    {"NearestWins",
     [](Tree& t) {
       // Both ancestors could take the click. Mid is nearer to leaf, so it receives the event and
       // root hears nothing.
       t.On<ClickListener>(t.root);
       t.On<ClickListener>(t.mid);
     },
     {"mid:PointerClick"},
     "mid"},
    {"EveryReceiverOnTheObjectGetsIt",
     [](Tree& t) {
       // Nearest refers to the object, not the component: once mid is chosen, both of its
       // receivers are called.
       t.On<ClickListener>(t.mid);
       t.On<ClickListener>(t.mid);
     },
     {"mid:PointerClick", "mid:PointerClick"},
     "mid"},
    {"IgnoringReceiverStillSwallows",
     [](Tree& t) {
       t.On<ClickListener>(t.root);
       // The silent receiver has no effect that shows in the journal, but it makes leaf the
       // handler. The walk ends there and the listener on root stays quiet, hence the empty
       // expectation.
       t.leaf->AddComponent<SilentClick>();
     },
     {},
     "leaf"},
    {"DisabledReceiverIsPassedOver",
     [](Tree& t) {
       t.On<ClickListener>(t.root);
       t.On<ClickListener>(t.leaf)->SetEnabled(false);
     },
     {"root:PointerClick"},
     "root"},
    {"ReceiverOnInactiveObjectIsPassedOver",
     [](Tree& t) {
       t.On<ClickListener>(t.root);
       t.On<ClickListener>(t.mid);
       // Deactivating mid rules out its receiver but does not break the chain: the walk from leaf,
       // which lies below it, still gets to root.
       t.mid->SetActive(false);
     },
     {"root:PointerClick"},
     "root"},
    {"DestroyedReceiverIsPassedOver",
     [](Tree& t) {
       t.On<ClickListener>(t.root);
       // The lambda captures nothing, so the table can be built outside the fixture. It has to get
       // the engine through Current() because engine_ is out of reach.
       engine::Engine::Current().Destroy(*t.On<ClickListener>(t.leaf));
     },
     {"root:PointerClick"},
     "root"},
    {"ReceiverOfAnotherKindDoesNotCount",
     [](Tree& t) {
       t.On<ClickListener>(t.root);
       // Leaf does have a receiver, but for pointer-down. The search looks for the requested
       // interface only and moves on up to root.
       t.On<Listener<engine::PointerDownReceiver>>(t.leaf);
     },
     {"root:PointerClick"},
     "root"},
    {"PlainComponentCountsAsEnabled",
     [](Tree& t) { t.On<PlainClick>(t.leaf); },
     {"plain:PointerClick"},
     "leaf"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Routing, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, ExecuteReachesOnlyTheTargetItself) {
  auto root = engine_->CreateObject("root");
  auto leaf = engine_->CreateObject("leaf", root);
  Listen<ClickListener>(root);
  auto data = std::make_shared<PointerEventData>(system_);
  // Root would take the click, yet Execute returns false for leaf because it does not climb as
  // ExecuteHierarchy does.
  EXPECT_FALSE(EventRouting::Execute<PointerClickReceiver>(leaf, *data));
  // A null target is accepted and reported as not handled.
  EXPECT_FALSE(EventRouting::Execute<PointerClickReceiver>(nullptr, *data));
  EXPECT_EQ(Take(), Journal{});
}

TEST_F(EventsTest, UseByAReceiverIsSeenByTheSender) {
  auto object = engine_->CreateObject("button");
  // The receiver is handed a reference to the sender's own record, not a copy, so marking it used
  // is visible after the call returns.
  Listen<ClickListener>(object, [](EventKind, engine::BaseEventData& d) { d.Use(); });
  auto data = std::make_shared<PointerEventData>(system_);
  EventRouting::ExecuteHierarchy<PointerClickReceiver>(object, *data);
  EXPECT_TRUE(data->Used());
}

TEST_F(EventsTest, ReceiverErrorIsLoggedAndEndsOnlyItsOwnDelivery) {
  engine::LogCapture log;
  auto object = engine_->CreateObject("button");
  // The throwing listener is added first on purpose: the second journal entry then shows that
  // delivery went on after the error.
  Listen<ClickListener>(
      object, [](EventKind, engine::BaseEventData&) { throw std::runtime_error("boom"); });
  Listen<ClickListener>(object);
  auto data = std::make_shared<PointerEventData>(system_);
  // A receiver that throws still counts as having handled the event.
  EXPECT_TRUE(EventRouting::Execute<PointerClickReceiver>(object, *data));
  EXPECT_EQ(Take(), (Journal{"button:PointerClick", "button:PointerClick"}));
  // Stops the test if the count is wrong, since the next line reads the first error.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("OnPointerClick: boom"), std::string::npos) << log.Errors()[0];
}

TEST_F(EventsTest, ReceiverThatDisablesOrDestroysLaterReceiversStopsTheirDelivery) {
  auto object = engine_->CreateObject("button");
  // Declared before the first listener because its lambda refers to them. They are filled in
  // below, before any event is delivered.
  Ref<ClickListener> second, third;
  Listen<ClickListener>(object, [&](EventKind, engine::BaseEventData&) {
    second->SetEnabled(false);
    engine_->Destroy(*third);
  });
  second = Listen<ClickListener>(object);
  third = Listen<ClickListener>(object);
  auto data = std::make_shared<PointerEventData>(system_);
  EventRouting::Execute<PointerClickReceiver>(object, *data);
  // Both later receivers were in place when delivery began. That neither is called means a
  // receiver's state is checked when its turn comes, not once at the start.
  EXPECT_EQ(Take(), Journal{"button:PointerClick"});
}

TEST_F(EventsTest, ReceiverThatDestroysItsObjectEndsTheDeliveryThere) {
  auto object = engine_->CreateObject("button");
  Listen<ClickListener>(object,
                        [&](EventKind, engine::BaseEventData&) { engine_->Destroy(*object); });
  Listen<ClickListener>(object);
  auto data = std::make_shared<PointerEventData>(system_);
  EventRouting::ExecuteHierarchy<PointerClickReceiver>(object, *data);
  // The second listener goes down with the object and is skipped, and the click does not move on
  // to another receiver either.
  EXPECT_EQ(Take(), Journal{"button:PointerClick"});
  // The reference is still held here, but a destroyed object no longer counts as a handler.
  EXPECT_EQ(EventRouting::GetEventHandler<PointerClickReceiver>(object), nullptr);
}

TEST_F(EventsTest, EveryKindIsRoutedByItsName) {
  auto object = engine_->CreateObject("all");
  Listen<AllListener>(object);
  auto pointer = std::make_shared<PointerEventData>(system_);
  auto axis = std::make_shared<engine::AxisEventData>(system_);
  auto base = std::make_shared<engine::BaseEventData>(system_);
  // Relies on the kinds being numbered from 0 without gaps up to kEventKindCount.
  for (int i = 0; i < engine::kEventKindCount; ++i) {
    auto kind = static_cast<EventKind>(i);
    std::string name = engine::EventKindName(kind);
    SCOPED_TRACE(name);
    // Picks the record each kind demands: axis data for Move, the plain base record from
    // UpdateSelected onwards and pointer data for the rest. The comparison depends on the order of
    // the enum, so a new kind has to be placed in the matching range.
    engine::BaseEventData& data = kind == EventKind::Move             ? *axis
                                  : kind >= EventKind::UpdateSelected ? *base
                                                                      : *pointer;
    EXPECT_TRUE(EventRouting::CanHandle(object.get(), kind));
    EXPECT_TRUE(EventRouting::Execute(object, data, kind));
    EXPECT_EQ(EventRouting::ExecuteHierarchy(object, data, kind), object);
    EXPECT_EQ(EventRouting::GetEventHandler(object, kind), object);
    // Two entries for four calls: Execute and ExecuteHierarchy deliver, while CanHandle and
    // GetEventHandler only look.
    EXPECT_EQ(Take(), (Journal{"all:" + name, "all:" + name}));
  }
}

TEST_F(EventsTest, KindWithTheWrongRecordIsRefused) {
  auto object = engine_->CreateObject("all");
  Listen<AllListener>(object);
  auto base = std::make_shared<engine::BaseEventData>(system_);
  auto pointer = std::make_shared<PointerEventData>(system_);
  // The object has a receiver for this kind, so the exception comes from the record's type alone.
  EXPECT_THROW(EventRouting::Execute(object, *base, EventKind::PointerClick),
               std::invalid_argument);
  EXPECT_THROW(EventRouting::ExecuteHierarchy(object, *pointer, EventKind::Move),
               std::invalid_argument);
  // Pointer event data is event data: the selection kinds take it.
  EXPECT_TRUE(EventRouting::Execute(object, *pointer, EventKind::Select));
  // Neither refused call left an entry, so the record is checked before any receiver runs.
  EXPECT_EQ(Take(), Journal{"all:Select"});
}

}  // namespace
