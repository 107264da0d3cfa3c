/*
 * Joins meshes in two passes over the instances, and computes the box around a mesh. The first
 * pass validates each instance and adds up the sizes; the second builds the new arrays in local
 * variables. The target is written only after both, so bad input throws while its old content is
 * still whole.
 */
#include "engine/render/mesh_combine.h"

#include <stdexcept>
#include <string>

namespace engine {

void CombineMeshes(Mesh& target, const std::vector<MeshCombineInstance>& instances,
                   bool merge_sub_meshes, bool use_matrices) {
  // Without merging, no instances would mean no sub-meshes, which SetSubMeshCount refuses. With
  // merging, the result is an empty mesh with one empty sub-mesh.
  if (instances.empty() && !merge_sub_meshes)
    throw std::invalid_argument("combining meshes into sub-meshes needs at least one mesh");
  bool any_uvs = false, any_colors = false;
  size_t vertex_count = 0, index_count = 0;
  for (size_t i = 0; i < instances.size(); ++i) {
    const auto& instance = instances[i];
    const std::string which = "mesh combine instance " + std::to_string(i);
    if (!instance.mesh) throw std::invalid_argument(which + " has no mesh");
    if (instance.mesh.get() == &target)
      throw std::invalid_argument(which + " is the mesh being filled");
    if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->SubMeshCount())
      throw std::invalid_argument(which + " names sub-mesh " +
                                  std::to_string(instance.subMeshIndex) + " of a mesh with " +
                                  std::to_string(instance.mesh->SubMeshCount()));
    // The second pass depends on this: indexes lie within their mesh's vertices, and texture
    // coordinates and colours are either absent or one per vertex.
    if (auto problem = instance.mesh->Problem(); !problem.empty())
      throw std::invalid_argument(which + ": " + problem);
    any_uvs |= !instance.mesh->UVs().empty();
    any_colors |= !instance.mesh->Colors().empty();
    // The mesh's whole vertex array counts for each instance, though only one sub-mesh's triangles
    // do. Two instances naming sub-meshes 0 and 1 of a 100-vertex mesh add 200 vertices.
    vertex_count += instance.mesh->Vertices().size();
    index_count += instance.mesh->Triangles(instance.subMeshIndex).size();
  }
  // The whole is checked before it is built: combining a mesh's copies again
  // and again would otherwise grow it without end.
  if (vertex_count > engine::Mesh::kMaxVertices ||
      index_count > engine::Mesh::kMaxTriangleIndexes ||
      (!merge_sub_meshes && instances.size() > size_t(engine::Mesh::kMaxSubMeshes)))
    throw std::invalid_argument(
        "the combined mesh would be too large: " + std::to_string(vertex_count) + " vertices, " +
        std::to_string(index_count) + " triangle indexes");
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<std::vector<int>> sub_meshes(merge_sub_meshes ? 1 : instances.size());
  for (size_t i = 0; i < instances.size(); ++i) {
    const Mesh& mesh = *instances[i].mesh;
    // Index offset of this instance, taken before its vertices are added. After a first mesh of 4
    // vertices, index 2 of the second becomes 6.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : mesh.Vertices())
      vertices.push_back(use_matrices ? instances[i].transform.MultiplyPoint(v) : v);
    const size_t n = mesh.Vertices().size();
    // Filler entries keep this array in step with vertices; without them the entries of later
    // instances would belong to the wrong vertices.
    if (any_uvs) {
      if (mesh.UVs().empty())
        uvs.insert(uvs.end(), n, Vector2{});
      else
        uvs.insert(uvs.end(), mesh.UVs().begin(), mesh.UVs().end());
    }
    if (any_colors) {
      if (mesh.Colors().empty())
        colors.insert(colors.end(), n, Color{1, 1, 1, 1});
      else
        colors.insert(colors.end(), mesh.Colors().begin(), mesh.Colors().end());
    }
    auto& triangles = sub_meshes[merge_sub_meshes ? 0 : i];
    for (int index : mesh.Triangles(instances[i].subMeshIndex)) triangles.push_back(base + index);
  }
  // The order matters: Clear removes old triangles that would count against the index limit, and
  // the sub-meshes must exist before SetTriangles can fill them.
  target.Clear();
  target.SetVertices(std::move(vertices));
  target.SetUVs(std::move(uvs));
  target.SetColors(std::move(colors));
  target.SetSubMeshCount(static_cast<int>(sub_meshes.size()));
  for (size_t i = 0; i < sub_meshes.size(); ++i)
    target.SetTriangles(std::move(sub_meshes[i]), static_cast<int>(i));
}

Bounds MeshBounds(const Mesh& mesh) {
  const auto& vertices = mesh.Vertices();
  if (vertices.empty()) return {};
  // Starts from a vertex, not the origin, which would otherwise be inside the box: vertices at x 5
  // and 9 give 5 to 9, not 0 to 9.
  Bounds box{vertices.front(), {}};
  for (const Vector3& v : vertices) box.Encapsulate(v);
  return box;
}

}  // namespace engine
