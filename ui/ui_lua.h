#pragma once
// Lua exposure of the UI components:
//   ScrollView          SetUpdateFunc(function(index, item)),
//                       SetItemSizeFunc(function(index) -> Engine.Vector2),
//                       SetItemCountFunc(function() -> integer), UpdateData(),
//                       UpdateDataIncrementally(), itemTemplate (read and write)
//   CurveAsset          CurveAsset(), curve (an Engine.AnimationCurve, read and write)
//   Engine.UIRectangle  anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
//   Engine.Vector2      Vector2(), Vector2(x, y); x, y
//   IsNull()            on every engine object whose type declares
//                       Base<engine::Object>, and CS.EngineObjectExtention.IsNull(obj),
//                       which also takes nil
// Indexes count from 0. Call before the Lua environment is created.

namespace ui {

void RegisterLuaTypes();

}  // namespace ui
