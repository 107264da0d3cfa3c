/*
 * Stores a mesh as separate arrays and refuses input that breaks a limit. Each setter checks its
 * input before touching an array, so a refused call leaves the mesh as it was. Agreement between
 * the arrays is not checked on writing, since they arrive one at a time; Problem compares them
 * once the mesh is filled. MeshBuilder gathers the same arrays outside a mesh and passes them
 * through these setters.
 */
#include "engine/render/mesh.h"

#include <stdexcept>

namespace engine {

void Mesh::Clear() {
  vertices_.clear();
  uvs_.clear();
  colors_.clear();
  // One sub-mesh has to remain, as Triangles and SetTriangles default to sub-mesh 0 and throw if
  // it is missing.
  sub_meshes_.assign(1, {});
}

namespace {

void CheckVertexCount(size_t count, const char* what) {
  if (count > Mesh::kMaxVertices)
    throw std::invalid_argument(std::string("a mesh holds at most ") +
                                std::to_string(Mesh::kMaxVertices) + " " + what + ", not " +
                                std::to_string(count));
}

}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  CheckVertexCount(vertices.size(), "vertices");
  vertices_ = std::move(vertices);
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
  CheckVertexCount(uvs.size(), "texture coordinates");
  uvs_ = std::move(uvs);
}

void Mesh::SetColors(std::vector<Color> colors) {
  CheckVertexCount(colors.size(), "colours");
  colors_ = std::move(colors);
}

void Mesh::AssignVertices(std::span<const Vector3> v) {
  CheckVertexCount(v.size(), "vertices");
  vertices_.assign(v.begin(), v.end());
}

void Mesh::AssignUVs(std::span<const Vector2> uvs) {
  CheckVertexCount(uvs.size(), "texture coordinates");
  uvs_.assign(uvs.begin(), uvs.end());
}

void Mesh::AssignColors(std::span<const Color> colors) {
  CheckVertexCount(colors.size(), "colours");
  colors_.assign(colors.begin(), colors.end());
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 1) throw std::invalid_argument("a mesh has at least one sub-mesh");
  if (count > kMaxSubMeshes)
    throw std::invalid_argument("a mesh has at most " + std::to_string(kMaxSubMeshes) +
                                " sub-meshes, not " + std::to_string(count));
  sub_meshes_.resize(size_t(count));
}

const std::vector<int>& Mesh::Triangles(int sub_mesh) const {
  if (sub_mesh < 0 || sub_mesh >= SubMeshCount()) throw std::out_of_range("no such sub-mesh");
  return sub_meshes_[size_t(sub_mesh)];
}

namespace {

void CheckTriangles(const Mesh& mesh, std::span<const int> triangles, int sub_mesh) {
  if (sub_mesh < 0 || sub_mesh >= mesh.SubMeshCount()) throw std::out_of_range("no such sub-mesh");
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument("a triangle list needs three indexes per triangle");
  // The sub-mesh being replaced does not count, so a full mesh can still be rewritten. The limit
  // is 12582912: with 12582900 indexes in the others, 12 pass and 15 throw. Indexes enter
  // sub_meshes_ only after this test, so others stays within the limit and the subtraction below
  // cannot wrap.
  size_t others = 0;
  for (int i = 0; i < mesh.SubMeshCount(); ++i)
    if (i != sub_mesh) others += mesh.Triangles(i).size();
  if (triangles.size() > Mesh::kMaxTriangleIndexes - others)
    throw std::invalid_argument(
        "a mesh holds at most " + std::to_string(Mesh::kMaxTriangleIndexes) +
        " triangle indexes in all, not " + std::to_string(others + triangles.size()));
  // Only the lower bound is tested, as the vertices may be set later. Problem tests the upper one
  // and relies on this for its cast to size_t.
  for (int index : triangles)
    if (index < 0) throw std::invalid_argument("a triangle index cannot be negative");
}

}  // namespace

void Mesh::SetTriangles(std::vector<int> triangles, int sub_mesh) {
  CheckTriangles(*this, triangles, sub_mesh);
  sub_meshes_[size_t(sub_mesh)] = std::move(triangles);
}

void Mesh::AssignTriangles(std::span<const int> triangles, int sub_mesh) {
  CheckTriangles(*this, triangles, sub_mesh);
  sub_meshes_[size_t(sub_mesh)].assign(triangles.begin(), triangles.end());
}

std::vector<int> Mesh::AllTriangles() const {
  std::vector<int> out;
  for (auto& triangles : sub_meshes_) out.insert(out.end(), triangles.begin(), triangles.end());
  return out;
}

// Reports the first mismatch found. With 4 vertices the highest usable index is 3.
std::string Mesh::Problem() const {
  size_t n = vertices_.size();
  if (!uvs_.empty() && uvs_.size() != n)
    return "the mesh has " + std::to_string(uvs_.size()) + " texture coordinates for " +
           std::to_string(n) + " vertices";
  if (!colors_.empty() && colors_.size() != n)
    return "the mesh has " + std::to_string(colors_.size()) + " colours for " + std::to_string(n) +
           " vertices";
  for (auto& triangles : sub_meshes_)
    for (int index : triangles)
      if (size_t(index) >= n)
        return "a triangle uses vertex " + std::to_string(index) + " of " + std::to_string(n);
  return {};
}

int MeshBuilder::AddVertex(Vector2 position, Vector2 uv, Color color) {
  vertices.push_back(ToVector3(position));
  uvs.push_back(uv);
  colors.push_back(color);
  return static_cast<int>(vertices.size()) - 1;
}

// The corners run clockwise from the bottom left with y up, and the two triangles share the
// diagonal from bl to tr. In an empty builder the indexes are 0, 1, 2 and 2, 3, 0.
void MeshBuilder::AddQuad(const Rect& position, const Rect& uv, Color color) {
  int bl = AddVertex(position.Min(), uv.Min(), color);
  int tl = AddVertex({position.XMin(), position.YMax()}, {uv.XMin(), uv.YMax()}, color);
  int tr = AddVertex(position.Max(), uv.Max(), color);
  int br = AddVertex({position.XMax(), position.YMin()}, {uv.XMax(), uv.YMin()}, color);
  triangles.insert(triangles.end(), {bl, tl, tr, tr, br, bl});
}

// Clearing first drops former sub-meshes, whose triangles would otherwise stay and count against
// the limit. The reset at the end makes the builder start again at index 0.
void MeshBuilder::FillMesh(Mesh& mesh) {
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetUVs(std::move(uvs));
  mesh.SetColors(std::move(colors));
  mesh.SetTriangles(std::move(triangles));
  *this = {};
}

}  // namespace engine
