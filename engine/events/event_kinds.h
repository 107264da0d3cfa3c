#pragma once
// Every event kind, in order, with the record its receivers take:
// X(Kind, Record), Record one of the records of event_data.h. The one list
// that the event kinds are made from: EventKind and the receiver interfaces
// (receivers.h), the kinds' names and moment names (event_routing.cpp), and
// on the Lua side the kinds' names, the forwarding components
// (luabridge/lua_event_handlers.h) and their registration.
//
// What some kinds mean:
//   InitializePotentialDrag  a press on an object that can be dragged, before
//                            any movement; a receiver may turn off
//                            data.useDragThreshold to start dragging at the
//                            first movement
//   Drag                     having a drag receiver is what makes an object
//                            draggable
//   UpdateSelected           every frame while the object is selected; a
//                            receiver that uses the event holds back that
//                            frame's move, submit and cancel events
#define M3_EVENT_KINDS(X)                      \
  X(PointerEnter, PointerEventData)            \
  X(PointerExit, PointerEventData)             \
  X(PointerDown, PointerEventData)             \
  X(PointerUp, PointerEventData)               \
  X(PointerClick, PointerEventData)            \
  X(InitializePotentialDrag, PointerEventData) \
  X(BeginDrag, PointerEventData)               \
  X(Drag, PointerEventData)                    \
  X(EndDrag, PointerEventData)                 \
  X(Drop, PointerEventData)                    \
  X(Scroll, PointerEventData)                  \
  X(UpdateSelected, BaseEventData)             \
  X(Select, BaseEventData)                     \
  X(Deselect, BaseEventData)                   \
  X(Move, AxisEventData)                       \
  X(Submit, BaseEventData)                     \
  X(Cancel, BaseEventData)
