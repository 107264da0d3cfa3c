#pragma once
// The event kinds and one receiver interface per kind, both made from the one
// list of kinds (event_kinds.h). A component receives a kind by implementing
// its interface, <Kind>Receiver with its one operation On<Kind>(record&)
// (PointerClickReceiver::OnPointerClick(PointerEventData&)); EventRouting finds
// and calls receivers. Each interface names its record type (Data) and its
// kind (kKind), and Deliver calls its one operation, so routing is written
// once for every kind.

#include "engine/events/event_data.h"
#include "engine/events/event_kinds.h"

namespace engine {

enum class EventKind {
#define M3_EVENT_KIND_ENUMERATOR(kind, record) kind,
  M3_EVENT_KINDS(M3_EVENT_KIND_ENUMERATOR)
#undef M3_EVENT_KIND_ENUMERATOR
};
#define M3_EVENT_KIND_COUNTED(kind, record) +1
inline constexpr int kEventKindCount = 0 M3_EVENT_KINDS(M3_EVENT_KIND_COUNTED);
#undef M3_EVENT_KIND_COUNTED

// "PointerClick" for EventKind::PointerClick.
const char* EventKindName(EventKind kind);

#define M3_EVENT_RECEIVER(kind, record)                                \
  class kind##Receiver {                                               \
   public:                                                             \
    using Data = record;                                               \
    static constexpr EventKind kKind = EventKind::kind;                \
    virtual ~kind##Receiver() = default;                               \
    virtual void On##kind(record& data) = 0;                           \
    static void Deliver(kind##Receiver& r, Data& d) { r.On##kind(d); } \
  };
M3_EVENT_KINDS(M3_EVENT_RECEIVER)
#undef M3_EVENT_RECEIVER

}  // namespace engine
