/*
 * Ties each event kind to an interface at compile time: the caller names the interface as a
 * template argument, and the kind, record type and call follow from it. Data and kKind have to be
 * read through the interface, since they would be ambiguous on a component that implements
 * several. For a press, the input module sends pointer-down and then the potential-drag event;
 * movement brings begin-drag and drags; the release brings pointer-up, then click or drop, then
 * end-drag. A new kind needs an enumerator, a raised count, a name and an interface.
 */
#pragma once
// The event kinds and one receiver interface per kind. A component receives a
// kind by implementing its interface; EventRouting finds and calls receivers.
// Each interface names its record type (Data) and its kind (kKind), and Deliver
// calls its one operation, so routing is written once for every kind.

#include "engine/events/event_data.h"

namespace engine {

enum class EventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  Submit,
  Cancel,
};
// Has to match the enumerators above: they run from 0 to 16 (Cancel), which makes 17.
inline constexpr int kEventKindCount = 17;

// "PointerClick" for EventKind::PointerClick.
const char* EventKindName(EventKind kind);

// For the mouse, sent as hover moves onto an object; for a touch, already at the press, before
// pointer-down.
class PointerEnterReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::PointerEnter;
  virtual ~PointerEnterReceiver() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
  static void Deliver(PointerEnterReceiver& r, Data& d) { r.OnPointerEnter(d); }
};

// A finger that lifts also leaves what it hovered, after its release has been handled.
class PointerExitReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::PointerExit;
  virtual ~PointerExitReceiver() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
  static void Deliver(PointerExitReceiver& r, Data& d) { r.OnPointerExit(d); }
};

// Offered from the object under the pointer; the object that takes it is remembered as the press
// and later gets the pointer-up.
class PointerDownReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::PointerDown;
  virtual ~PointerDownReceiver() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
  static void Deliver(PointerDownReceiver& r, Data& d) { r.OnPointerDown(d); }
};

// Goes to the object that took the press, wherever the pointer is by then. It comes early, at the
// start of the drag, when a different object is the one being dragged.
class PointerUpReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::PointerUp;
  virtual ~PointerUpReceiver() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
  static void Deliver(PointerUpReceiver& r, Data& d) { r.OnPointerUp(d); }
};

// Sent on release when the click handler found under the pointer is the one found at the press and
// no drag has begun in between.
class PointerClickReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::PointerClick;
  virtual ~PointerClickReceiver() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
  static void Deliver(PointerClickReceiver& r, Data& d) { r.OnPointerClick(d); }
};

// A press on an object that can be dragged, before any movement; a receiver
// may turn off data.useDragThreshold to start dragging at the first movement.
class InitializePotentialDragReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::InitializePotentialDrag;
  virtual ~InitializePotentialDragReceiver() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
  static void Deliver(InitializePotentialDragReceiver& r, Data& d) {
    r.OnInitializePotentialDrag(d);
  }
};

// Comes once per drag, in the same frame as the first drag event and just before it.
class BeginDragReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::BeginDrag;
  virtual ~BeginDragReceiver() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
  static void Deliver(BeginDragReceiver& r, Data& d) { r.OnBeginDrag(d); }
};

// Having a drag receiver is what makes an object draggable.
class DragReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::Drag;
  virtual ~DragReceiver() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
  static void Deliver(DragReceiver& r, Data& d) { r.OnDrag(d); }
};

// Sent last in a release. The press fields of the record are cleared by then, but pointerDrag and
// dragging are still set.
class EndDragReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::EndDrag;
  virtual ~EndDragReceiver() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
  static void Deliver(EndDragReceiver& r, Data& d) { r.OnEndDrag(d); }
};

// Offered from the object under the pointer when a drag is released, before the dragged object
// gets its end-drag; pointerDrag still names what was dragged.
class DropReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::Drop;
  virtual ~DropReceiver() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
  static void Deliver(DropReceiver& r, Data& d) { r.OnDrop(d); }
};

// Offered from the object under the mouse in frames where the left record reports scrolling.
class ScrollReceiver {
 public:
  using Data = PointerEventData;
  static constexpr EventKind kKind = EventKind::Scroll;
  virtual ~ScrollReceiver() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
  static void Deliver(ScrollReceiver& r, Data& d) { r.OnScroll(d); }
};

// Every frame while the object is selected; a receiver that uses the event
// holds back that frame's move, submit and cancel events.
class UpdateSelectedReceiver {
 public:
  using Data = BaseEventData;
  static constexpr EventKind kKind = EventKind::UpdateSelected;
  virtual ~UpdateSelectedReceiver() = default;
  virtual void OnUpdateSelected(BaseEventData& data) = 0;
  static void Deliver(UpdateSelectedReceiver& r, Data& d) { r.OnUpdateSelected(d); }
};

// Also decides whether a press keeps the selection: it is cleared unless the select handler found
// at the press is the selected object.
class SelectReceiver {
 public:
  using Data = BaseEventData;
  static constexpr EventKind kKind = EventKind::Select;
  virtual ~SelectReceiver() = default;
  virtual void OnSelect(BaseEventData& data) = 0;
  static void Deliver(SelectReceiver& r, Data& d) { r.OnSelect(d); }
};

class DeselectReceiver {
 public:
  using Data = BaseEventData;
  static constexpr EventKind kKind = EventKind::Deselect;
  virtual ~DeselectReceiver() = default;
  virtual void OnDeselect(BaseEventData& data) = 0;
  static void Deliver(DeselectReceiver& r, Data& d) { r.OnDeselect(d); }
};

// The one kind here with an AxisEventData record, which carries the direction. Using the event
// holds back submit and cancel for that frame.
class MoveReceiver {
 public:
  using Data = AxisEventData;
  static constexpr EventKind kKind = EventKind::Move;
  virtual ~MoveReceiver() = default;
  virtual void OnMove(AxisEventData& data) = 0;
  static void Deliver(MoveReceiver& r, Data& d) { r.OnMove(d); }
};

// Shares its record with cancel: if both buttons go down in one frame, submit is sent first and
// cancel follows, even if submit was used.
class SubmitReceiver {
 public:
  using Data = BaseEventData;
  static constexpr EventKind kKind = EventKind::Submit;
  virtual ~SubmitReceiver() = default;
  virtual void OnSubmit(BaseEventData& data) = 0;
  static void Deliver(SubmitReceiver& r, Data& d) { r.OnSubmit(d); }
};

class CancelReceiver {
 public:
  using Data = BaseEventData;
  static constexpr EventKind kKind = EventKind::Cancel;
  virtual ~CancelReceiver() = default;
  virtual void OnCancel(BaseEventData& data) = 0;
  static void Deliver(CancelReceiver& r, Data& d) { r.OnCancel(d); }
};

}  // namespace engine
