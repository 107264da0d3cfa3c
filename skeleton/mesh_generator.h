#pragma once
// Turns render instructions into mesh data: vertex positions in the
// skeleton's space (each attachment's vertices through its bone's world
// transform), texture coordinates, vertex colours (skeleton colour times slot
// colour times attachment colour) and triangles in draw order.
//
// A build starts with Begin, adds geometry with AddSubmesh (slot by slot,
// clipping where a clipping attachment is shown) or BuildMeshWithArrays (all
// sub-meshes at once, straight into arrays of the instruction's raw counts,
// no clipping), then fills a mesh: FillVertexData (positions, texture
// coordinates), FillTriangles (one sub-mesh) when the triangles are to
// change, and FillLateVertexData (colours). The buffers are kept between
// builds and the mesh's storage is reused, so an unchanged skeleton rebuilt
// every frame does not allocate.

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/mesh.h"
#include "skeleton/convex_clipper.h"
#include "skeleton/render_instruction.h"

namespace skeleton {

class Skeleton;
class Slot;

struct MeshGeneratorSettings {
  template <class V>
  static void Settings(V& v) {
    v("useClipping", &MeshGeneratorSettings::useClipping);
    v("zSpacing", &MeshGeneratorSettings::zSpacing);
    v("pmaVertexColors", &MeshGeneratorSettings::pmaVertexColors);
  }

  bool useClipping = true;      // off: clipping attachments are ignored
  float zSpacing = 0;           // z of slot i is i * zSpacing
  bool pmaVertexColors = true;  // colours premultiplied by their alpha
};

class MeshGenerator {
 public:
  MeshGenerator() = default;
  explicit MeshGenerator(MeshGeneratorSettings s) : settings(s) {}

  MeshGeneratorSettings settings;

  // Empties the buffers, keeping their storage.
  void Begin();
  // Adds the instruction's slots. Without updateTriangles only vertex data is
  // added, except for clipped slots: their triangles come from clipping, so
  // they are always added.
  void AddSubmesh(const SubmeshInstruction& instruction, bool updateTriangles = true);
  // Adds every sub-mesh of the instruction; clipping attachments are skipped.
  void BuildMeshWithArrays(const SkeletonRendererInstruction& instruction, bool updateTriangles);

  void FillVertexData(engine::Mesh& mesh) const;
  // Gives the mesh one sub-mesh holding the built triangles.
  void FillTriangles(engine::Mesh& mesh);
  void FillLateVertexData(engine::Mesh& mesh) const;

  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  const std::vector<engine::Vector3>& Vertices() const { return vertices_; }
  const std::vector<engine::Vector2>& UVs() const { return uvs_; }
  const std::vector<engine::Color>& Colors() const { return colors_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  // How many times FillTriangles has written triangles into a mesh.
  uint64_t TriangleFillCount() const { return triangle_fills_; }

 private:
  engine::Color VertexColor(const Skeleton& skeleton, const Slot& slot,
                            const Attachment& attachment) const;
  void StartClipping(const Slot& slot, const Attachment& clip);
  void AddClipped(const Slot& slot, const Attachment& attachment, float z, engine::Color color);

  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector2> uvs_;
  std::vector<engine::Color> colors_;
  std::vector<int> triangles_;
  std::vector<engine::Vector2> clip_polygon_;
  ConvexClipper clipper_;
  uint64_t triangle_fills_ = 0;
};

}  // namespace skeleton
