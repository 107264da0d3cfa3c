#include "ui/ui_lua.h"

#include <memory>

#include "luabridge/component_types.h"
#include "scripting/scripting.h"
#include "skeleton/mesh_generator.h"
#include "ui/ui_skeleton_mesh.h"

namespace ui {

void RegisterSkeletonMeshLuaTypes() {
  luabridge::RegisterComponentType<UISkeletonMesh>(
      "UISkeletonMesh", luabridge::LuaAdding::Allowed, [](auto& t) {
        t.template Base<engine::Behaviour>();
        // The generator lives in the component; the reference keeps the component alive.
        t.Property("MeshGenerator", [](std::shared_ptr<UISkeletonMesh> m) {
          return std::shared_ptr<skeleton::MeshGenerator>(m, &m->MeshGenerator());
        });
      });
}

}  // namespace ui
