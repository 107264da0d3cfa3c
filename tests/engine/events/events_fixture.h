/*
 * Gives event tests a scene in which pointer positions turn into hits and events turn into text. A
 * position is tested against registered rectangles, the resulting hits let the input module choose
 * a target, and listeners on that target append a line to the journal shared with the engine
 * fixture. Tests place elements, attach listeners, drive the input and then take the journal,
 * which empties it for the next check.
 */
#pragma once
// An engine with an event system, its input module and a raycaster that hits
// rectangles of test objects, plus listener components that write each event
// they receive to a journal as "<object>:<kind>".

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"
#include "engine/events/raycast_filter.h"
#include "engine/events/raycaster.h"
#include "engine/events/standalone_input_module.h"
#include "tests/engine/engine_fixture.h"

namespace eventstest {

using engine::EventKind;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using enginetest::Journal;

// Hits on the rectangles of its entries; an entry added later lies on top.
// Objects that are inactive, destroyed or refused by a raycast filter are not hit.
class RectRaycaster : public engine::Raycaster {
 public:
  // Public so that a test can change the value the override below reports.
  int sortOrderPriority = INT_MIN;

  // The depth is the number of entries before this one: 0, 1, 2 and so on. It is never reused,
  // since entries are not removed.
  void Add(const Ref<SceneObject>& object, engine::Rect rect) {
    entries_.push_back({object, rect, static_cast<int>(entries_.size())});
  }
  int SortOrderPriority() const override { return sortOrderPriority; }

  // Appends to results in the order entries were added, without sorting; the depth of each hit
  // tells which lies on top.
  void Raycast(engine::PointerEventData& data,
               std::vector<engine::RaycastResult>& results) override {
    for (auto& entry : entries_) {
      // An entry outlives its object, so a failed lock is an ordinary case and means no hit.
      auto object = entry.object.lock();
      if (!object || !object->ActiveInHierarchy()) continue;
      auto p = data.position;
      auto& r = entry.rect;
      // The left and lower bounds are inside and the far ones outside: {100, 100, 100, 100} is hit
      // at x = 100 but not at x = 200, so elements side by side never share a point.
      if (p.x < r.x || p.y < r.y || p.x >= r.x + r.width || p.y >= r.y + r.height) continue;
      if (!engine::PassesRaycastFilters(*object, p, EventCamera())) continue;
      engine::RaycastResult hit;
      hit.object = object;
      hit.depth = entry.depth;
      // Taken before the push, so it is the hit's own position in the list, counting hits that
      // were already there.
      hit.index = static_cast<int>(results.size());
      hit.screenPosition = p;
      results.push_back(hit);
    }
  }

 private:
  struct Entry {
    // Weak, so that registering an element does not keep it alive after the scene drops it.
    std::weak_ptr<SceneObject> object;
    engine::Rect rect;
    int depth;
  };
  std::vector<Entry> entries_;
};

// Hears<R> implements receiver R by passing the event to Heard.
template <class R>
struct Hears;
// Each specialisation turns its receiver's own method into a call to Heard with that receiver's
// kind. The general template is only declared, so a listener for a receiver without a line below
// does not compile. Every Heard has the same signature, which lets one override in Listener serve
// all its bases.
#define M3_HEARS(R, Method)                                                        \
  template <>                                                                      \
  struct Hears<engine::R> : engine::R {                                            \
    void Method(engine::R::Data& data) override { Heard(engine::R::kKind, data); } \
    virtual void Heard(EventKind kind, engine::BaseEventData& data) = 0;           \
  }
M3_HEARS(PointerEnterReceiver, OnPointerEnter);
M3_HEARS(PointerExitReceiver, OnPointerExit);
M3_HEARS(PointerDownReceiver, OnPointerDown);
M3_HEARS(PointerUpReceiver, OnPointerUp);
M3_HEARS(PointerClickReceiver, OnPointerClick);
M3_HEARS(InitializePotentialDragReceiver, OnInitializePotentialDrag);
M3_HEARS(BeginDragReceiver, OnBeginDrag);
M3_HEARS(DragReceiver, OnDrag);
M3_HEARS(EndDragReceiver, OnEndDrag);
M3_HEARS(DropReceiver, OnDrop);
M3_HEARS(ScrollReceiver, OnScroll);
M3_HEARS(UpdateSelectedReceiver, OnUpdateSelected);
M3_HEARS(SelectReceiver, OnSelect);
M3_HEARS(DeselectReceiver, OnDeselect);
M3_HEARS(MoveReceiver, OnMove);
M3_HEARS(SubmitReceiver, OnSubmit);
M3_HEARS(CancelReceiver, OnCancel);
#undef M3_HEARS

using Action = std::function<void(EventKind, engine::BaseEventData&)>;

// A behaviour receiving the kinds R...: notes each event, then runs `action`.
template <class... R>
class Listener : public engine::Behaviour, public Hears<R>... {
 public:
  // The journal is not owned and must outlive the listener. In the fixture it does: it is declared
  // before the engine, so it is destroyed after it.
  explicit Listener(Journal* journal) : journal_(journal) {}
  Action action;

  // The note is written before the action runs, so events the action itself sets off appear after
  // this one in the journal.
  void Heard(EventKind kind, engine::BaseEventData& data) override {
    journal_->push_back(Owner().Name() + ":" + engine::EventKindName(kind));
    if (action) action(kind, data);
  }

 private:
  Journal* journal_;
};

using ClickListener = Listener<engine::PointerClickReceiver>;
using PressListener =
    Listener<engine::PointerDownReceiver, engine::PointerUpReceiver, engine::PointerClickReceiver>;
using HoverListener = Listener<engine::PointerEnterReceiver, engine::PointerExitReceiver>;
using DragListener = Listener<engine::InitializePotentialDragReceiver, engine::BeginDragReceiver,
                              engine::DragReceiver, engine::EndDragReceiver>;
using DropListener = Listener<engine::DropReceiver>;
using ScrollListener = Listener<engine::ScrollReceiver>;
using SelectListener =
    Listener<engine::SelectReceiver, engine::DeselectReceiver, engine::UpdateSelectedReceiver>;
using NavigationListener =
    Listener<engine::MoveReceiver, engine::SubmitReceiver, engine::CancelReceiver>;
using AllListener =
    Listener<engine::PointerEnterReceiver, engine::PointerExitReceiver, engine::PointerDownReceiver,
             engine::PointerUpReceiver, engine::PointerClickReceiver,
             engine::InitializePotentialDragReceiver, engine::BeginDragReceiver,
             engine::DragReceiver, engine::EndDragReceiver, engine::DropReceiver,
             engine::ScrollReceiver, engine::UpdateSelectedReceiver, engine::SelectReceiver,
             engine::DeselectReceiver, engine::MoveReceiver, engine::SubmitReceiver,
             engine::CancelReceiver>;

class EventsTest : public enginetest::EngineTest {
 protected:
  // This is done here and not in a constructor because AddModule is virtual, and a derived
  // fixture's override is not reachable while the base is being constructed. The module sits on
  // the same object as the event system.
  void SetUp() override {
    auto system_object = engine_->CreateObject("EventSystem");
    system_ = system_object->AddComponent<engine::EventSystem>();
    module_ = AddModule(*system_object);
    canvas_ = engine_->CreateObject("Canvas");
    raycaster_ = canvas_->AddComponent<RectRaycaster>();
  }

  // The input module the event system runs.
  virtual Ref<engine::StandaloneInputModule> AddModule(SceneObject& object) {
    return object.AddComponent<engine::StandaloneInputModule>();
  }

  // An object under parent (the canvas by default) that is hit inside rect.
  Ref<SceneObject> Element(const std::string& name, engine::Rect rect,
                           const Ref<SceneObject>& parent = nullptr) {
    // The parent decides where events climb to, not where the element lies: rect is compared with
    // the pointer position as it is, so a child's rectangle is not relative to its parent's.
    auto object = engine_->CreateObject(name, parent ? parent : canvas_);
    raycaster_->Add(object, rect);
    return object;
  }

  template <class L>
  Ref<L> Listen(const Ref<SceneObject>& object, Action action = nullptr) {
    // The component is created with the fixture's journal, so L must be constructible from a
    // Journal pointer, as the Listener types are.
    auto listener = object->AddComponent<L>(&journal_);
    listener->action = std::move(action);
    return listener;
  }

  // Valid once SetUp has set module_.
  engine::InputSource& Input() { return module_->Input(); }

  // The journal since the last call.
  Journal Take() { return std::exchange(journal_, {}); }

  Ref<engine::EventSystem> system_;
  Ref<engine::StandaloneInputModule> module_;
  Ref<SceneObject> canvas_;
  Ref<RectRaycaster> raycaster_;
};

}  // namespace eventstest
