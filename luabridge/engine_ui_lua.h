#pragma once
// Lua exposure of the engine's UI toolkit and event system, as far as the
// forwarding components need them, under CS.Engine:
//   UI.UIBehaviour   (a behaviour)
//   UI.UIRectangle   anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
//                    offsetMin, offsetMax, rect (read-only), ContainsScreenPoint(v);
//                    AddComponent gives the object's one rectangle
//   UI.Canvas        sortingOrder, scaleFactor, isRootCanvas, rectangle
//   UI.Graphic       raycastTarget, rectangle;  UI.Image (a graphic)
//   UI.GraphicRaycaster   hits the graphics of the canvas on its object
//   UI.Selectable    interactable, IsInteractable(), rectangle
//   UI.Button        onClick, Click()
//   UI.UIEvent       AddListener(fn), RemoveListener(token), RemoveAllListeners(),
//                    Invoke(), listenerCount
//   BaseEventData    BaseEventData(eventSystem); used, Use(), Reset(),
//                    selectedObject, currentInputModule
//   PointerEventData PointerEventData(eventSystem); the pointer's fields
//                    (position, delta, pressPosition, pointerEnter, pointerPress,
//                    pointerDrag, dragging, button, clickCount, ...)
//   AxisEventData    AxisEventData(eventSystem); moveVector, moveDir
//   RaycastResult    object, module, distance, index, depth, sortingLayer,
//                    sortingOrder, worldPosition, worldNormal, screenPosition, isValid
//   PointerButton, MoveDirection, EventKind   enumerations
//   Raycaster        eventCamera, sortOrderPriority, renderOrderPriority
//   EventSystem      class-wide current; currentSelectedObject,
//                    SetSelectedObject(obj[, data]), firstSelectedObject,
//                    pixelDragThreshold, sendNavigationEvents, alreadySelecting,
//                    currentInputModule, IsPointerOverObject([id]), RaycastAll(data)
//   BaseInputModule  eventSystem; PointerInputModule PointerData(id);
//   StandaloneInputModule  the axis and button names, repeat settings
//   EventRouting     Execute, ExecuteHierarchy, GetEventHandler, CanHandle by EventKind
// The event records are host objects: Lua holds the engine's own record.

namespace luabridge {

void RegisterEngineUILuaTypes();

}  // namespace luabridge
