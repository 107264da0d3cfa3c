#pragma once
// Two meshes used in turn, each with the render instruction it was last
// built from. The mesh handed out is always the one not handed out the time
// before, so the mesh being filled is never the one a renderer shows.

#include <memory>

#include "engine/render/mesh.h"
#include "skeleton/render_instruction.h"

namespace skeleton {

struct BuiltMesh {
  std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
  SkeletonRendererInstruction instructionUsed;
};

class MeshPair {
 public:
  // The other mesh than the previous call's; the first call gives the first.
  BuiltMesh& GetNext() {
    current_ ^= 1;
    return meshes_[current_];
  }
  // The mesh the last GetNext gave; the second one before any call.
  BuiltMesh& Current() { return meshes_[current_]; }

 private:
  BuiltMesh meshes_[2];
  int current_ = 1;
};

}  // namespace skeleton
