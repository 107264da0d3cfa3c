/*
 * Turns each frame's input into events: Process updates the selected object, then handles touches
 * or the mouse, then navigation. Pointer input goes through the base class, which fills the
 * records and runs hover and drag, while Press and Release here open and close a press on the same
 * record. Whatever Press stores there (press, click and drag targets) is what later frames and
 * Release rely on. Navigation goes to the selected object and stops at the first step that uses
 * its event.
 */
#include "engine/events/standalone_input_module.h"

#include "engine/engine.h"
#include "engine/events/event_routing.h"
#include "engine/events/event_system.h"

namespace engine {
namespace {
// Presses on the same receiver closer together than this count as one series.
constexpr double kMultiClickSeconds = 0.3;
constexpr float kMoveDeadZone = 0.6f;
}  // namespace

double StandaloneInputModule::Now() const {
  return Owner().OwningEngine().Clock().time;
}

void StandaloneInputModule::Process() {
  auto system = RequireEventSystem();
  bool used = SendUpdateEventToSelectedObject();
  // Any touch in the frame keeps the mouse from being handled as well.
  if (!ProcessTouchEvents() && Input().mousePresent) ProcessMouseEvent();
  if (!system->sendNavigationEvents) return;
  if (!used) used = SendMoveEventToSelectedObject();
  if (!used) SendSubmitEventToSelectedObject();
}

// Keeps an existing selection and falls back to the system's first object when there is none.
void StandaloneInputModule::ActivateModule() {
  auto system = RequireEventSystem();
  auto target = system->CurrentSelectedObject();
  if (!target) target = system->firstSelectedObject;
  system->SetSelectedObject(target, GetBaseEventData());
}

// ---------------------------------------------------------------- pointers

bool StandaloneInputModule::ProcessTouchEvents() {
  auto& input = Input();
  if (!input.touchSupported) return false;
  auto touches = input.Touches();
  for (auto& touch : touches) {
    bool pressed = false, released = false;
    auto data = GetTouchPointerEventData(touch, pressed, released);
    ProcessTouchPress(*data, pressed, released);
    // A released finger has already left its hover in ProcessTouchPress, so hover and drag are
    // skipped and its record is dropped.
    if (released) {
      RemovePointerData(*data);
    } else {
      ProcessMove(*data);
      ProcessDrag(*data);
    }
  }
  return !touches.empty();
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
  auto over = LiveOrNull(data.pointerCurrentRaycast.object);
  if (pressed) Press(data, over, true);
  if (released) {
    Release(data, over);
    HandlePointerExitAndEnter(data, nullptr);
  }
}

void StandaloneInputModule::ProcessMouseEvent() {
  auto mouse = GetMousePointerEventData();
  auto& left = *mouse[0].data;
  ProcessMousePress(mouse[0]);
  // Hover runs for the left record alone; running it for each button would repeat the enter and
  // exit events.
  ProcessMove(left);
  ProcessDrag(left);
  for (int b = 1; b < 3; ++b) {
    ProcessMousePress(mouse[b]);
    ProcessDrag(*mouse[b].data);
  }
  if (left.IsScrolling())
    EventRouting::ExecuteHierarchy<ScrollReceiver>(left.pointerCurrentRaycast.object, left);
}

void StandaloneInputModule::ProcessMousePress(const MouseButtonState& button) {
  auto& data = *button.data;
  auto over = LiveOrNull(data.pointerCurrentRaycast.object);
  // Press comes before release so that a one-frame click opens and closes in order.
  if (button.PressedThisFrame()) Press(data, over, false);
  if (button.ReleasedThisFrame()) {
    Release(data, over);
    // Objects passed over while the press was held get their enter now.
    if (over != data.pointerEnter) {
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, over);
    }
  }
}

void StandaloneInputModule::Press(PointerEventData& data, const Ref<SceneObject>& over,
                                  bool touch) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Done before pointer-down is sent, so a selection made by its receiver isn't cleared again.
  DeselectIfSelectionChanged(over, data);
  // A finger has no hover before it lands, so the enter is sent here to come ahead of the
  // pointer-down.
  if (touch && data.pointerEnter != over) HandlePointerExitAndEnter(data, over);

  auto pressed = EventRouting::ExecuteHierarchy<PointerDownReceiver>(over, data);
  auto click = EventRouting::GetEventHandler<PointerClickReceiver>(over);
  // An object that only handles clicks still counts as pressed.
  if (!pressed) pressed = click;
  double now = Now();
  // Has to run before clickTime is overwritten below. Presses on one receiver at 1.0, 1.2 and 1.6
  // seconds count 1, 2 and then 1, since the last gap of 0.4 is too long.
  if (pressed == data.LastPress() && now - data.clickTime < kMultiClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.SetPointerPress(pressed);
  data.rawPointerPress = over;
  data.pointerClick = click;
  data.clickTime = now;

  data.pointerDrag = EventRouting::GetEventHandler<DragReceiver>(over);
  if (data.pointerDrag)
    EventRouting::Execute<InitializePotentialDragReceiver>(data.pointerDrag, data);
}

void StandaloneInputModule::Release(PointerEventData& data, const Ref<SceneObject>& over) {
  EventRouting::Execute<PointerUpReceiver>(data.PointerPress(), data);
  auto click = EventRouting::GetEventHandler<PointerClickReceiver>(over);
  if (data.eligibleForClick && click && click == data.pointerClick)
    EventRouting::Execute<PointerClickReceiver>(click, data);
  // Worked out before any field is cleared; pointerDrag and dragging then stay set until end-drag
  // is sent, so drop and end-drag receivers can read them.
  bool dragged = LiveOrNull(data.pointerDrag) && data.dragging;
  if (dragged) EventRouting::ExecuteHierarchy<DropReceiver>(over, data);

  data.eligibleForClick = false;
  data.SetPointerPress(nullptr);
  data.rawPointerPress = nullptr;
  data.pointerClick = nullptr;
  if (dragged) EventRouting::Execute<EndDragReceiver>(data.pointerDrag, data);
  data.dragging = false;
  data.pointerDrag = nullptr;
}

void StandaloneInputModule::DeselectIfSelectionChanged(const Ref<SceneObject>& pressed_over,
                                                       BaseEventData& data) {
  auto system = RequireEventSystem();
  auto select_receiver = EventRouting::GetEventHandler<SelectReceiver>(pressed_over);
  // Pressing a child of the selected object keeps the selection if the child's select handler is
  // that object.
  if (select_receiver != system->CurrentSelectedObject()) system->SetSelectedObject(nullptr, data);
}

// ---------------------------------------------------------------- navigation

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  auto selected = RequireEventSystem()->CurrentSelectedObject();
  if (!selected) return false;
  auto& data = GetBaseEventData();
  EventRouting::Execute<UpdateSelectedReceiver>(selected, data);
  return data.Used();
}

// Sends a move when the axes are pushed and enough time has passed. With a repeatDelay of 0.5 and
// 10 actions per second, a held direction moves at once, again after 0.5 seconds, then about every
// 0.1, rounded up to the next frame.
bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  auto& input = Input();
  Vector2 move{input.GetAxisRaw(horizontalAxis), input.GetAxisRaw(verticalAxis)};
  if (move.x == 0 && move.y == 0) {
    consecutive_moves_ = 0;
    return false;
  }
  double now = Now();
  // A right angle gives zero and so counts as a turn: (1, 0) followed by (0, 1) isn't similar.
  bool similar = Dot(move, last_move_) > 0;
  // The first repeat in the same direction waits for the delay; later repeats,
  // and turns of 90 degrees or more, wait for the repeat rate.
  double wait = similar && consecutive_moves_ == 1 ? repeatDelay : 1.0 / inputActionsPerSecond;
  if (now <= previous_action_time_ + wait) return false;

  auto& data = GetAxisEventData(move.x, move.y, kMoveDeadZone);
  if (data.moveDir == MoveDirection::None) {
    consecutive_moves_ = 0;
    return false;
  }
  EventRouting::Execute<MoveReceiver>(RequireEventSystem()->CurrentSelectedObject(), data);
  // After a turn the count restarts at 1, so the new direction's first repeat waits for the delay
  // again.
  if (!similar) consecutive_moves_ = 0;
  ++consecutive_moves_;
  previous_action_time_ = now;
  last_move_ = move;
  return data.Used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  auto selected = RequireEventSystem()->CurrentSelectedObject();
  if (!selected) return false;
  auto& input = Input();
  auto& data = GetBaseEventData();
  if (input.GetButtonDown(submitButton)) EventRouting::Execute<SubmitReceiver>(selected, data);
  if (input.GetButtonDown(cancelButton)) EventRouting::Execute<CancelReceiver>(selected, data);
  return data.Used();
}

}  // namespace engine
