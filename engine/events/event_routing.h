#pragma once
// Delivery of events to receivers.
//
// Execute sends an event to one object: to every component there that
// implements the kind's receiver interface and takes events (IsReceiving).
// ExecuteHierarchy sends it to the nearest object, from the given one up
// through its parents, that has such a component. A receiver that ignores the
// event still ends the walk. An error a receiver raises is logged and ends
// only that one delivery.
//
//   EventRouting::ExecuteHierarchy<PointerClickReceiver>(object, pointer_data);
//
// The forms taking an EventKind do the same for a kind chosen at run time.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/events/receivers.h"
#include "engine/scene_object.h"

namespace engine {

class EventRouting {
 public:
  // Not destroyed, on an object active in a scene, and enabled when it is a
  // behaviour (any other component counts as enabled).
  static bool IsReceiving(const Component& component);

  // Whether the object has a component of the kind that takes events.
  template <class R>
  static bool CanHandle(const SceneObject* object) {
    if (IsNullOrDestroyed(object)) return false;
    for (auto& c : object->Components())
      if (dynamic_cast<R*>(c.get()) && IsReceiving(*c)) return true;
    return false;
  }

  // The nearest object from start up through its parents that can handle the
  // kind; null when none.
  template <class R>
  static Ref<SceneObject> GetEventHandler(const Ref<SceneObject>& start) {
    for (auto o = start; o && !o->IsDestroyed(); o = o->ParentRef())
      if (CanHandle<R>(o.get())) return o;
    return nullptr;
  }

  // Sends the event to the target's receivers of the kind; false when it has none.
  template <class R>
  static bool Execute(const Ref<SceneObject>& target, typename R::Data& data) {
    if (IsNullOrDestroyed(target.get())) return false;
    std::vector<Ref<Component>> receivers;  // a receiver may add or remove components
    for (auto& c : target->Components())
      if (dynamic_cast<R*>(c.get()) && IsReceiving(*c)) receivers.push_back(c);
    for (auto& c : receivers)
      if (IsReceiving(*c))  // an earlier receiver may have disabled or destroyed it
        DeliverGuarded(*c, R::kKind, [&] { R::Deliver(dynamic_cast<R&>(*c), data); });
    return !receivers.empty();
  }

  // Sends the event to the nearest object that can handle it and returns that
  // object; null when there is none.
  template <class R>
  static Ref<SceneObject> ExecuteHierarchy(const Ref<SceneObject>& root, typename R::Data& data) {
    auto handler = GetEventHandler<R>(root);
    if (handler) Execute<R>(handler, data);
    return handler;
  }

  // By kind. Throw std::invalid_argument when data is not the kind's record
  // (pointer event data for pointer, drag and scroll kinds, axis event data for
  // Move, any event data for the others).
  static bool Execute(const Ref<SceneObject>& target, BaseEventData& data, EventKind kind);
  static Ref<SceneObject> ExecuteHierarchy(const Ref<SceneObject>& root, BaseEventData& data,
                                           EventKind kind);
  static Ref<SceneObject> GetEventHandler(const Ref<SceneObject>& start, EventKind kind);
  static bool CanHandle(const SceneObject* object, EventKind kind);

 private:
  static void DeliverGuarded(const Component& receiver, EventKind kind,
                             const std::function<void()>& deliver);
};

}  // namespace engine
