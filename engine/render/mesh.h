#pragma once
// A triangle mesh for the canvas: vertex positions in the object's local
// space, optional texture coordinates and vertex colours (one per vertex when
// present), and one or more sub-meshes of triangles (three vertex indexes
// each). The arrays may disagree while a mesh is being filled; Validate says
// whether the whole is usable. Sizes beyond the limits below are refused with
// std::invalid_argument, whoever asks (Lua, combining meshes).

#include <span>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Mesh : public Object {
 public:
  // The largest mesh: vertices (each array: positions, texture coordinates,
  // colours), triangle indexes of all sub-meshes together, sub-meshes.
  static constexpr size_t kMaxVertices = size_t{1} << 22;
  static constexpr size_t kMaxTriangleIndexes = size_t{3} << 22;
  static constexpr int kMaxSubMeshes = 1 << 16;

  // Empties every array and leaves one empty sub-mesh.
  void Clear();

  // The setters throw std::invalid_argument beyond kMaxVertices.
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  const std::vector<Vector2>& UVs() const { return uvs_; }
  void SetUVs(std::vector<Vector2> uvs);
  const std::vector<Color>& Colors() const { return colors_; }
  void SetColors(std::vector<Color> colors);
  // Copies into the arrays the mesh already holds, so a mesh refilled every
  // frame keeps its storage instead of allocating anew.
  void AssignVertices(std::span<const Vector3> v);
  void AssignUVs(std::span<const Vector2> uvs);
  void AssignColors(std::span<const Color> colors);

  int SubMeshCount() const { return static_cast<int>(sub_meshes_.size()); }
  // Adds empty sub-meshes or drops the last ones; throws std::invalid_argument
  // below 1 or above kMaxSubMeshes.
  void SetSubMeshCount(int count);
  // Throws std::out_of_range for a sub-mesh that does not exist, and
  // std::invalid_argument for a count that is not a multiple of three, a
  // negative index, or more indexes than kMaxTriangleIndexes in all.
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
