#pragma once
// A component that changes the mesh of the graphic on its object after the
// graphic has built it (an outline, a shadow). Graphic::BuildMesh applies the
// active and enabled modifiers of the object in component order.

namespace engine {
class Mesh;
}

namespace engine::ui {

class MeshModifier {
 public:
  virtual ~MeshModifier() = default;
  virtual void ModifyMesh(Mesh& mesh) const = 0;
};

}  // namespace engine::ui
