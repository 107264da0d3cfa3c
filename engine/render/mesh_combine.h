#pragma once
// Joining meshes into one: each instance names a mesh, one of its sub-meshes
// and the transform that places it in the combined mesh's space.

#include <vector>

#include "engine/bounds.h"
#include "engine/math.h"
#include "engine/render/mesh.h"

namespace engine {

struct MeshCombineInstance {
  Ref<Mesh> mesh;
  Matrix4x4 transform;
  int subMeshIndex = 0;
};

// Replaces target's content with the instances' vertices (every vertex of
// each instance's mesh, through its transform when use_matrices) and the
// triangles of each instance's sub-mesh, renumbered. merge_sub_meshes gives
// one sub-mesh, otherwise each instance is a sub-mesh of its own. Texture
// coordinates and colours are kept when any instance has them; the others'
// vertices get (0, 0) and white. Throws std::invalid_argument for a null
// mesh, a sub-mesh the mesh lacks, no instance at all without merging, or
// the target among the instances, and leaves target as it was.
void CombineMeshes(Mesh& target, const std::vector<MeshCombineInstance>& instances,
                   bool merge_sub_meshes = true, bool use_matrices = true);

// The box around a mesh's vertices; size 0 at the origin for no vertices.
Bounds MeshBounds(const Mesh& mesh);

}  // namespace engine
