#pragma once

namespace ui {

// The skeletal-animation runtime's types under CS.Skeletal and UISkeletonMesh.
// Call once, before the Lua environment is created.
void RegisterSkeletonLuaTypes();

}  // namespace ui
