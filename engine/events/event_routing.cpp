/*
 * Connects event kinds chosen at run time to the templates that do the delivery, and holds the
 * checks and the error guard those templates share. Each by-kind call goes through WithReceiver,
 * which turns the kind into a receiver interface, and where a record is passed RecordFor first
 * casts it to the type that interface takes. The templates in turn come back here for IsReceiving
 * and DeliverGuarded.
 */
#include "engine/events/event_routing.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"

namespace engine {
namespace {

// Indexed by the integer value of EventKind, so the order must follow the enum. A new kind needs
// an entry here, one in kMomentNames and a case in WithReceiver; a forgotten entry would leave a
// null pointer at the end of the table.
constexpr const char* kKindNames[kEventKindCount] = {
    "PointerEnter", "PointerExit",  "PointerDown",
    "PointerUp",    "PointerClick", "InitializePotentialDrag",
    "BeginDrag",    "Drag",         "EndDrag",
    "Drop",         "Scroll",       "UpdateSelected",
    "Select",       "Deselect",     "Move",
    "Submit",       "Cancel",
};

// The moment names of error lines, "On" + kind name.
constexpr const char* kMomentNames[kEventKindCount] = {
    "OnPointerEnter", "OnPointerExit",  "OnPointerDown",
    "OnPointerUp",    "OnPointerClick", "OnInitializePotentialDrag",
    "OnBeginDrag",    "OnDrag",         "OnEndDrag",
    "OnDrop",         "OnScroll",       "OnUpdateSelected",
    "OnSelect",       "OnDeselect",     "OnMove",
    "OnSubmit",       "OnCancel",
};

// Calls fn.template operator()<R>() with the receiver interface of the kind.
template <class Fn>
decltype(auto) WithReceiver(EventKind kind, Fn&& fn) {
  // The cases must return one and the same type, because decltype(auto) deduces a single return
  // type for the whole function.
  switch (kind) {
    case EventKind::PointerEnter:
      return fn.template operator()<PointerEnterReceiver>();
    case EventKind::PointerExit:
      return fn.template operator()<PointerExitReceiver>();
    case EventKind::PointerDown:
      return fn.template operator()<PointerDownReceiver>();
    case EventKind::PointerUp:
      return fn.template operator()<PointerUpReceiver>();
    case EventKind::PointerClick:
      return fn.template operator()<PointerClickReceiver>();
    case EventKind::InitializePotentialDrag:
      return fn.template operator()<InitializePotentialDragReceiver>();
    case EventKind::BeginDrag:
      return fn.template operator()<BeginDragReceiver>();
    case EventKind::Drag:
      return fn.template operator()<DragReceiver>();
    case EventKind::EndDrag:
      return fn.template operator()<EndDragReceiver>();
    case EventKind::Drop:
      return fn.template operator()<DropReceiver>();
    case EventKind::Scroll:
      return fn.template operator()<ScrollReceiver>();
    case EventKind::UpdateSelected:
      return fn.template operator()<UpdateSelectedReceiver>();
    case EventKind::Select:
      return fn.template operator()<SelectReceiver>();
    case EventKind::Deselect:
      return fn.template operator()<DeselectReceiver>();
    case EventKind::Move:
      return fn.template operator()<MoveReceiver>();
    case EventKind::Submit:
      return fn.template operator()<SubmitReceiver>();
    case EventKind::Cancel:
      return fn.template operator()<CancelReceiver>();
  }
  // Reached by a value outside the enum, such as an integer cast to EventKind.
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
  // For kinds whose record is plain BaseEventData the cast cannot fail. Passing pointer event data
  // with Move throws "the Move event takes axis event data".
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
  // Tested first because what follows relies on a live component that has an owner.
  if (component.IsDestroyed() || !component.HasOwner()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(&component)) return b->IsActiveAndEnabled();
  return component.Owner().ActiveInHierarchy() && component.Owner().InScene();
}

void EventRouting::DeliverGuarded(const Component& receiver, EventKind kind,
                                  const std::function<void()>& deliver) {
  // The name is built only when the delivery fails: events come every frame.
  const int i = static_cast<int>(kind);
  // A kind outside the table gets a general name instead of an index past the end.
  Engine::GuardMoment(receiver, i >= 0 && i < kEventKindCount ? kMomentNames[i] : "OnEvent",
                      deliver);
}

bool EventRouting::Execute(const Ref<SceneObject>& target, BaseEventData& data, EventKind kind) {
  // RecordFor runs before the template, so a wrong record throws even when the target is null or
  // has no receiver.
  return WithReceiver(kind, [&]<class R>() { return Execute<R>(target, RecordFor<R>(data)); });
}

Ref<SceneObject> EventRouting::ExecuteHierarchy(const Ref<SceneObject>& root, BaseEventData& data,
                                                EventKind kind) {
  return WithReceiver(kind,
                      [&]<class R>() { return ExecuteHierarchy<R>(root, RecordFor<R>(data)); });
}

Ref<SceneObject> EventRouting::GetEventHandler(const Ref<SceneObject>& start, EventKind kind) {
  // There is no record type to check here, but an unknown kind still throws.
  return WithReceiver(kind, [&]<class R>() { return GetEventHandler<R>(start); });
}

bool EventRouting::CanHandle(const SceneObject* object, EventKind kind) {
  return WithReceiver(kind, [&]<class R>() { return CanHandle<R>(object); });
}

}  // namespace engine
