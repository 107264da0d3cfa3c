#pragma once
// Lua exposure of the UI components:
//   ScrollView          a scroll rectangle (its members too), content, viewport,
//                       layoutType (a CS.ItemLayoutType, read and write; fixed
//                       by the first update request),
//                       SetUpdateFunc(function(index, item)),
//                       SetItemSizeFunc(function(index) -> Engine.Vector2),
//                       SetItemCountFunc(function() -> integer), UpdateData(),
//                       UpdateDataIncrementally(), itemTemplate (read and write)
//   ItemLayoutType      Vertical, Horizontal, HorizontalThenVertical,
//                       VerticalThenHorizontal (0 to 3)
//   FpsDisplay          a behaviour Lua may add: obj:AddComponent(CS.FpsDisplay)
//   CurveAsset          CurveAsset(), curve (an Engine.AnimationCurve, read and write)
//   IsNull()            on every engine object whose type declares
//                       Base<engine::Object>, and CS.EngineObjectExtention.IsNull(obj),
//                       which also takes nil
// Indexes count from 0. Also registers the UI toolkit the scroll view builds
// on. Call before the Lua environment is created.

namespace ui {

void RegisterLuaTypes();

// UISkeletonMesh: MeshGenerator (a CS.Skeletal.MeshGenerator, from
// skeleton::RegisterLuaTypes). Call before the Lua environment is created.
void RegisterSkeletonMeshLuaTypes();

}  // namespace ui
