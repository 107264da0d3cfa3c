/*
 * Lets callers that know an event kind only at run time use the routing templates, which are
 * compiled per receiver interface. Each run-time overload turns the kind into a receiver type R
 * through one switch; where a record is passed, it is checked against R's record type before the
 * typed overload runs. The name tables and the switch expand from the same kind list, so a kind
 * added there reaches them all.
 */
#include "engine/events/event_routing.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"

namespace engine {
namespace {

// Indexed by the kind's number, so EventKind must count from 0 in list order: PointerEnter is 0,
// Cancel is 16.
constexpr const char* kKindNames[kEventKindCount] = {
#define M3_EVENT_KIND_NAME(kind, record) #kind,
    M3_EVENT_KINDS(M3_EVENT_KIND_NAME)
#undef M3_EVENT_KIND_NAME
};

// The moment names of error lines, "On" + kind name.
constexpr const char* kMomentNames[kEventKindCount] = {
#define M3_EVENT_MOMENT_NAME(kind, record) "On" #kind,
    M3_EVENT_KINDS(M3_EVENT_MOMENT_NAME)
#undef M3_EVENT_MOMENT_NAME
};

// Calls fn.template operator()<R>() with the receiver interface of the kind.
template <class Fn>
decltype(auto) WithReceiver(EventKind kind, Fn&& fn) {
  // Every case returns, so the throw below is reached only by a number outside the list. All
  // instantiations of fn must return the same type, or decltype(auto) fails to compile.
  switch (kind) {
#define M3_EVENT_RECEIVER_CASE(kind, record) \
  case EventKind::kind:                      \
    return fn.template operator()<kind##Receiver>();
    M3_EVENT_KINDS(M3_EVENT_RECEIVER_CASE)
#undef M3_EVENT_RECEIVER_CASE
  }
  throw std::invalid_argument("unknown event kind " + std::to_string(static_cast<int>(kind)));
}

template <class D>
constexpr const char* RecordName() {
  if constexpr (std::is_same_v<D, PointerEventData>) return "pointer event data";
  if constexpr (std::is_same_v<D, AxisEventData>) return "axis event data";
  return "event data";
}

template <class R>
typename R::Data& RecordFor(BaseEventData& data) {
  // A more derived record passes: Submit accepts a PointerEventData as its BaseEventData. Drag
  // with an AxisEventData throws, even when the target has no receiver, because this runs before
  // the typed call.
  auto* typed = dynamic_cast<typename R::Data*>(&data);
  if (!typed)
    throw std::invalid_argument(std::string("the ") + EventKindName(R::kKind) + " event takes " +
                                RecordName<typename R::Data>());
  return *typed;
}

}  // namespace

const char* EventKindName(EventKind kind) {
  auto i = static_cast<int>(kind);
  return i >= 0 && i < kEventKindCount ? kKindNames[i] : "unknown";
}

bool EventRouting::IsReceiving(const Component& component) {
  // Must come first: the owner is read below.
  if (component.IsDestroyed() || !component.HasOwner()) return false;
  // Behaviours answer for themselves; other components count as receiving while their object is
  // active and in a scene, which leaves out detached objects.
  if (auto* b = dynamic_cast<const Behaviour*>(&component)) return b->IsActiveAndEnabled();
  return component.Owner().ActiveInHierarchy() && component.Owner().InScene();
}

void EventRouting::DeliverGuarded(const Component& receiver, EventKind kind,
                                  const std::function<void()>& deliver) {
  // The name is built only when the delivery fails: events come every frame.
  const int i = static_cast<int>(kind);
  // An exception from a receiver is logged, for example under "OnDrag", and does not reach the
  // sender.
  Engine::GuardMoment(receiver, i >= 0 && i < kEventKindCount ? kMomentNames[i] : "OnEvent",
                      deliver);
}

bool EventRouting::Execute(const Ref<SceneObject>& target, BaseEventData& data, EventKind kind) {
  return WithReceiver(kind, [&]<class R>() { return Execute<R>(target, RecordFor<R>(data)); });
}

Ref<SceneObject> EventRouting::ExecuteHierarchy(const Ref<SceneObject>& root, BaseEventData& data,
                                                EventKind kind) {
  return WithReceiver(kind,
                      [&]<class R>() { return ExecuteHierarchy<R>(root, RecordFor<R>(data)); });
}

Ref<SceneObject> EventRouting::GetEventHandler(const Ref<SceneObject>& start, EventKind kind) {
  return WithReceiver(kind, [&]<class R>() { return GetEventHandler<R>(start); });
}

bool EventRouting::CanHandle(const SceneObject* object, EventKind kind) {
  return WithReceiver(kind, [&]<class R>() { return CanHandle<R>(object); });
}

}  // namespace engine
