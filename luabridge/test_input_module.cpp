/*
 * Each operation starts by building finger 0's pointer record for a touch that has just begun at
 * the position. Touch then passes the record and the caller's own flags to the module's press
 * processing, while Drag looks up a drag receiver from the object the record's raycast hit and
 * executes the drag on it directly.
 */
#include "luabridge/test_input_module.h"

#include <stdexcept>

#include "engine/events/event_routing.h"

namespace luabridge {

engine::Ref<engine::PointerEventData> TestInputModule::SimulatedTouch(engine::Vector2 pos) {
  // NaN and infinity are refused here, before the input setting or the pointer record is touched.
  if (!engine::IsFinite(pos))
    throw std::invalid_argument("TestInputModule: a touch position must be finite");
  Input().simulateMouseWithTouches = true;
  engine::TouchRecord touch{};  // finger 0, phase Began
  touch.position = pos;
  // The press and release flags this computes are the caller's to decide.
  bool pressed = false, released = false;
  return GetTouchPointerEventData(touch, pressed, released);
}

void TestInputModule::Touch(engine::Vector2 pos, bool pressed, bool released) {
  auto data = SimulatedTouch(pos);
  ProcessTouchPress(*data, pressed, released);
}

void TestInputModule::Drag(engine::Vector2 pos) {
  auto data = SimulatedTouch(pos);
  // Set by hand, because no begin-drag step runs first to mark the record.
  data->dragging = true;
  data->pointerDrag = engine::EventRouting::GetEventHandler<engine::DragReceiver>(
      data->pointerCurrentRaycast.object);
  engine::EventRouting::Execute<engine::DragReceiver>(data->pointerDrag, *data);
}

}  // namespace luabridge
