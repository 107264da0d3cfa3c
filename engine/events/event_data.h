#pragma once
// The records the event system hands to receivers. The input modules make them
// with std::make_shared and keep them between frames; receivers get them by
// reference, so a receiver may hold on to one (Lua keeps it as a host object)
// and what it changes, such as the used flag, is seen by the sender afterwards.

#include <memory>
#include <vector>

#include "engine/enum_names.h"
#include "engine/events/raycast_result.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class BaseInputModule;
class Camera;
class EventSystem;
class SceneObject;

enum class PointerButton { Left, Right, Middle };
enum class MoveDirection { Left, Up, Right, Down, None };

constexpr auto EnumNamesOf(PointerButton) {
  return std::to_array<EnumName<PointerButton>>({{"Left", PointerButton::Left},
                                                 {"Right", PointerButton::Right},
                                                 {"Middle", PointerButton::Middle}});
}
constexpr auto EnumNamesOf(MoveDirection) {
  return std::to_array<EnumName<MoveDirection>>({{"Left", MoveDirection::Left},
                                                 {"Up", MoveDirection::Up},
                                                 {"Right", MoveDirection::Right},
                                                 {"Down", MoveDirection::Down},
                                                 {"None", MoveDirection::None}});
}

// What every event carries: the used flag and the event system that sent it.
class BaseEventData : public std::enable_shared_from_this<BaseEventData> {
 public:
  explicit BaseEventData(const Ref<EventSystem>& event_system);
  virtual ~BaseEventData() = default;

  bool Used() const { return used_; }
  // Marks the event as handled; senders that check it stop passing it on.
  void Use() { used_ = true; }
  // Clears the used flag; senders call it before they reuse a record.
  void Reset() { used_ = false; }

  Ref<EventSystem> OwningEventSystem() const { return event_system_.lock(); }
  Ref<BaseInputModule> CurrentInputModule() const;
  Ref<SceneObject> SelectedObject() const;
  // Changes the event system's selection, with this record as the event of the
  // select and deselect receivers.
  void SetSelectedObject(const Ref<SceneObject>& object);

 private:
  std::weak_ptr<EventSystem> event_system_;
  bool used_ = false;
};

// One pointer (the mouse with one of its buttons, or one finger): where it is,
// what it is over, and the state of its press and drag.
class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  Ref<SceneObject> pointerEnter;     // the lowest object the pointer is over
  Ref<SceneObject> rawPointerPress;  // what was under the pointer at the press
  Ref<SceneObject> pointerDrag;      // the drag receiver of the current press
  Ref<SceneObject> pointerClick;     // the click receiver of the current press
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<SceneObject>> hovered;  // every object the pointer has entered

  bool eligibleForClick = false;
  int pointerId = -1;
  Vector2 position;
  Vector2 delta;  // movement since the previous frame
  Vector2 pressPosition;
  double clickTime = 0;  // engine time of the last press
  int clickCount = 0;    // presses in quick succession on the same receiver
  Vector2 scrollDelta;
  bool useDragThreshold = true;
  bool dragging = false;
  PointerButton button = PointerButton::Left;

  // The receiver of the current press: the nearest pointer-down receiver, or
  // else the nearest click receiver.
  const Ref<SceneObject>& PointerPress() const { return pointer_press_; }
  // Remembers the previous press receiver as LastPress when it changes.
  void SetPointerPress(const Ref<SceneObject>& object);
  const Ref<SceneObject>& LastPress() const { return last_press_; }

  bool IsPointerMoving() const;
  bool IsScrolling() const;
  Camera* EnterEventCamera() const;
  Camera* PressEventCamera() const;

 private:
  Ref<SceneObject> pointer_press_;
  Ref<SceneObject> last_press_;
};

// A navigation input: the raw move vector and the direction it stands for.
class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
