#pragma once
// A triangle mesh for the canvas: vertex positions in the object's local
// space, optional texture coordinates and vertex colours (one per vertex when
// present), and one or more sub-meshes of triangles (three vertex indexes
// each). The arrays may disagree while a mesh is being filled; Validate says
// whether the whole is usable.

#include <span>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Mesh : public Object {
 public:
  // Empties every array and leaves one empty sub-mesh.
  void Clear();

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  const std::vector<Vector2>& UVs() const { return uvs_; }
  void SetUVs(std::vector<Vector2> uvs) { uvs_ = std::move(uvs); }
  const std::vector<Color>& Colors() const { return colors_; }
  void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); }
  // Copies into the arrays the mesh already holds, so a mesh refilled every
  // frame keeps its storage instead of allocating anew.
  void AssignVertices(std::span<const Vector3> v) { vertices_.assign(v.begin(), v.end()); }
  void AssignUVs(std::span<const Vector2> uvs) { uvs_.assign(uvs.begin(), uvs.end()); }
  void AssignColors(std::span<const Color> colors) { colors_.assign(colors.begin(), colors.end()); }

  int SubMeshCount() const { return static_cast<int>(sub_meshes_.size()); }
  // Adds empty sub-meshes or drops the last ones; throws std::invalid_argument below 1.
  void SetSubMeshCount(int count);
  // Throws std::out_of_range for a sub-mesh that does not exist, and
  // std::invalid_argument for a count that is not a multiple of three or a
  // negative index.
  const std::vector<int>& Triangles(int sub_mesh = 0) const;
  void SetTriangles(std::vector<int> triangles, int sub_mesh = 0);
  // The same checks; copies into the sub-mesh's storage.
  void AssignTriangles(std::span<const int> triangles, int sub_mesh = 0);
  // The triangles of every sub-mesh, in sub-mesh order.
  std::vector<int> AllTriangles() const;

  // Empty when usable, otherwise why not: an index past the vertices, or
  // texture coordinates or colours whose count is neither 0 nor the vertex count.
  std::string Problem() const;

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> sub_meshes_ = {{}};
};

// Collects vertices and triangles, then hands them to a mesh in one go.
struct MeshBuilder {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<int> triangles;

  // Adds a vertex and returns its index.
  int AddVertex(Vector2 position, Vector2 uv, Color color);
  // Two triangles over the rectangle, the texture rectangle mapped onto it.
  void AddQuad(const Rect& position, const Rect& uv, Color color);
  // Replaces the mesh's content with one sub-mesh of the collected triangles.
  void FillMesh(Mesh& mesh);
};

}  // namespace engine
