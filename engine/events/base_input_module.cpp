/*
 * Gives input modules their shared machinery: the input source they read, reusable event records,
 * and hover tracking for a pointer. The source and the records are made on first use and then
 * kept, and the records are tied to the event system found on the module's own object.
 * HandlePointerExitAndEnter uses FindCommonRoot to work out which objects a pointer leaves and
 * enters, and keeps the result in the pointer's record so that the next call starts from it.
 */
#include "engine/events/base_input_module.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"

namespace engine {

namespace {
int Depth(const SceneObject& object) {
  int depth = 0;
  for (auto* o = object.Parent(); o; o = o->Parent()) ++depth;
  return depth;
}
}  // namespace

Ref<SceneObject> LiveOrNull(const Ref<SceneObject>& object) {
  return IsNullOrDestroyed(object.get()) ? nullptr : object;
}

InputSource& BaseInputModule::Input() {
  return *SharedInput();
}

const std::shared_ptr<InputSource>& BaseInputModule::SharedInput() {
  if (!input_) input_ = std::make_shared<InputSource>(Owner().OwningEngine());
  return input_;
}

void BaseInputModule::SetInput(std::shared_ptr<InputSource> input) {
  input_ = std::move(input);
}

Ref<EventSystem> BaseInputModule::OwningEventSystem() const {
  return HasOwner() ? Owner().GetComponent<EventSystem>() : nullptr;
}

Ref<EventSystem> BaseInputModule::RequireEventSystem() const {
  auto system = OwningEventSystem();
  if (!system)
    throw std::logic_error(KindName() + " needs an event system on its object " +
                           (HasOwner() ? Owner().Name() : std::string()));
  return system;
}

void BaseInputModule::OnDisable() {
  if (auto system = OwningEventSystem()) system->ReleaseModule(*this);
}

BaseEventData& BaseInputModule::GetBaseEventData() {
  if (!base_data_) base_data_ = std::make_shared<BaseEventData>(RequireEventSystem());
  // The used flag would otherwise carry over from the previous event. Callers share one record, so
  // a later call also resets the one they still hold.
  base_data_->Reset();
  return *base_data_;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float dead_zone) {
  if (!axis_data_) axis_data_ = std::make_shared<AxisEventData>(RequireEventSystem());
  axis_data_->Reset();
  axis_data_->moveVector = {x, y};
  axis_data_->moveDir = DetermineMoveDirection(x, y, dead_zone);
  return *axis_data_;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
  for (auto& result : results)
    if (LiveOrNull(result.object)) return result;
  return {};
}

Ref<SceneObject> BaseInputModule::FindCommonRoot(const Ref<SceneObject>& a,
                                                 const Ref<SceneObject>& b) {
  // Walking up from a in the outer loop makes the first match the lowest shared one; an object
  // paired with its own ancestor yields that ancestor.
  for (auto x = LiveOrNull(a); x; x = x->ParentRef())
    for (auto y = LiveOrNull(b); y; y = y->ParentRef())
      if (x == y) return x;
  return nullptr;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float dead_zone) {
  // Comparing squares avoids a square root. With a dead zone of 0.6, (0.5, 0.3) gives 0.34 < 0.36
  // and so None, while (0.5, -0.5) gives 0.5, passes, and as a tie becomes Down.
  if (SquaredLength({x, y}) < dead_zone * dead_zone) return MoveDirection::None;
  if (std::abs(x) > std::abs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data,
                                                const Ref<SceneObject>& new_enter_target) {
  auto target = LiveOrNull(new_enter_target);
  // A destroyed object left the hierarchy; the pointer is still over the
  // lowest of the hovered objects that remain.
  if (data.pointerEnter && !LiveOrNull(data.pointerEnter)) {
    std::erase_if(data.hovered, [](const Ref<SceneObject>& o) { return !LiveOrNull(o); });
    data.pointerEnter = nullptr;
    for (auto& o : data.hovered)
      if (!data.pointerEnter || Depth(*o) > Depth(*data.pointerEnter)) data.pointerEnter = o;
  }
  // Leaving everything (or coming from nothing): every hovered object exits.
  if (!target || !LiveOrNull(data.pointerEnter)) {
    // The list is taken out first, so a receiver that touches data.hovered cannot disturb this
    // loop.
    auto hovered = std::move(data.hovered);
    data.hovered.clear();
    for (auto& object : hovered) EventRouting::Execute<PointerExitReceiver>(object, data);
    if (!target) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter == target) return;

  // With C under B under A, and D under A, moving from C to D finds A: C and B exit, then D
  // enters, and hovered goes from C, B, A to A, D.
  auto common = FindCommonRoot(data.pointerEnter, target);
  for (auto o = LiveOrNull(data.pointerEnter); o && o != common; o = o->ParentRef()) {
    EventRouting::Execute<PointerExitReceiver>(o, data);
    if (auto it = std::find(data.hovered.begin(), data.hovered.end(), o); it != data.hovered.end())
      data.hovered.erase(it);
  }
  // Exit receivers still see the old pointerEnter; enter receivers already see the new one.
  data.pointerEnter = target;
  for (auto o = target; o && o != common; o = o->ParentRef()) {
    EventRouting::Execute<PointerEnterReceiver>(o, data);
    data.hovered.push_back(o);
  }
}

}  // namespace engine
