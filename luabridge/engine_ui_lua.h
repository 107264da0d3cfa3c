#pragma once
// Lua exposure of the engine's UI toolkit core and event system:
//   CS.Engine.UI     UIBehaviour, UIRectangle (AddComponent gives the object's
//                    one rectangle), Canvas (renderMode, sortingOrder,
//                    scaleFactor, ...), RenderMode, Graphic, MaskableGraphic,
//                    Image, GraphicRaycaster (Raycast(data, list)), Selectable,
//                    Button (onClick), ButtonClickedEvent
namespace luabridge {

void RegisterEngineUILuaTypes();

}  // namespace luabridge
