#pragma once

namespace ui {

// The skeletal-animation runtime's types under CS.Skeletal and UISkeletonMesh
// (a component kind Lua may add, with the members of every behaviour).
// Call once, before the Lua environment is created.
void RegisterSkeletonLuaTypes();

}  // namespace ui
