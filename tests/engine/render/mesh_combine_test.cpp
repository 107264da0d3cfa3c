/*
 * Checks how several mesh instances are joined into one target mesh. Each instance names a source
 * mesh, a matrix and one sub-mesh; its vertices are appended to the target and its triangle
 * indexes shifted by the number of vertices already there. Instances either merge into a single
 * sub-mesh or get one each. Input that is invalid or too large is refused with an exception before
 * the target changes.
 */
#include "engine/render/mesh_combine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using engine::Mesh;
using engine::MeshCombineInstance;
using engine::Vector2;
using engine::Vector3;

std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>();
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // The two triangles share vertices 0 and 2, so the quad has six indexes for four vertices.
  m->SetTriangles({0, 1, 2, 2, 3, 0});
  return m;
}

// A triangle in sub-mesh 1; sub-mesh 0 is empty. No texture coordinates.
std::shared_ptr<Mesh> TriangleInSecondSubMesh() {
  auto m = std::make_shared<Mesh>();
  m->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  m->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  m->SetSubMeshCount(2);
  m->SetTriangles({0, 1, 2}, 1);
  return m;
}

engine::Matrix4x4 Offset(Vector3 by) {
  return engine::Matrix4x4::TRS(by, engine::Quaternion::Identity(), {1, 1, 1});
}

TEST(MeshCombineTest, MergesVerticesThroughTheirTransformsAndRenumbersTriangles) {
  Mesh target;
  engine::CombineMeshes(target, {{Quad(), Offset({10, 0, 0}), 0},
                                 {TriangleInSecondSubMesh(), {}, 1},
                                 {Quad(), Offset({0, 0, 5}), 0}});
  // 4 + 3 + 4 vertices, so the instances start at indexes 0, 4 and 7.
  ASSERT_EQ(target.Vertices().size(), 11u);
  EXPECT_EQ(target.SubMeshCount(), 1);
  EXPECT_EQ(target.Vertices()[2], (Vector3{11, 1, 0}));
  EXPECT_EQ(target.Vertices()[5], (Vector3{2, 0, 0}));
  EXPECT_EQ(target.Vertices()[10], (Vector3{1, 0, 5}));
  // The last quad's 0, 1, 2, 2, 3, 0 becomes 7, 8, 9, 9, 10, 7 once shifted by 7.
  EXPECT_EQ(target.Triangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 7, 8, 9, 9, 10, 7}));
  // Channels some instances lack are padded, so every vertex has one.
  ASSERT_EQ(target.UVs().size(), 11u);
  // Vertex 5 comes from the triangle, which has no texture coordinates, so it is padded with
  // zeros.
  EXPECT_EQ(target.UVs()[5], (Vector2{}));
  ASSERT_EQ(target.Colors().size(), 11u);
  // The quads have no colours and are padded with opaque white.
  EXPECT_EQ(target.Colors()[0], (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(target.Colors()[4], (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(target.Problem(), "");
  const engine::Bounds box = engine::MeshBounds(target);
  EXPECT_EQ(box.Min(), (Vector3{0, 0, 0}));
  // Each axis gets its maximum from a different instance: x from the first quad, y from the
  // triangle, z from the last quad.
  EXPECT_EQ(box.Max(), (Vector3{11, 2, 5}));
}

TEST(MeshCombineTest, WithoutMergingEachInstanceIsASubMeshAndMatricesCanBeIgnored) {
  Mesh target;
  engine::CombineMeshes(target,
                        {{Quad(), Offset({10, 0, 0}), 0}, {TriangleInSecondSubMesh(), {}, 1}},
                        /*merge_sub_meshes=*/false, /*use_matrices=*/false);
  EXPECT_EQ(target.SubMeshCount(), 2);
  EXPECT_EQ(target.Triangles(0).size(), 6u);
  EXPECT_EQ(target.Triangles(1), (std::vector<int>{4, 5, 6}));
  // The offset of 10 is ignored, so the corner keeps its own x of 1.
  EXPECT_EQ(target.Vertices()[2], (Vector3{1, 1, 0}));
  // Nothing has colours or texture coordinates: none are made up.
  Mesh plain;
  auto bare = std::make_shared<Mesh>();
  bare->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  bare->SetTriangles({0, 1, 2});
  engine::CombineMeshes(plain, {{bare, {}, 0}, {bare, {}, 0}});
  EXPECT_TRUE(plain.UVs().empty());
  EXPECT_TRUE(plain.Colors().empty());
  EXPECT_EQ(plain.Triangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(MeshCombineTest, BadInstancesAreRefusedAndTheTargetKept) {
  auto target = Quad();
  auto broken = std::make_shared<Mesh>();
  broken->SetVertices({{0, 0, 0}});
  broken->SetTriangles({0, 1, 2});
  // In order: no mesh, a sub-mesh index past the end, a negative one, the target used as its own
  // source, and triangles that name vertices 1 and 2 of a mesh that has only vertex 0.
  const std::vector<std::vector<MeshCombineInstance>> bad = {
      {{nullptr, {}, 0}}, {{Quad(), {}, 1}}, {{Quad(), {}, -1}},
      {{target, {}, 0}},  {{broken, {}, 0}},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_THROW(engine::CombineMeshes(*target, bad[i]), std::invalid_argument) << i;
    EXPECT_EQ(target->Vertices().size(), 4u) << i;
  }
  // With no instances there would be no sub-meshes, which is refused; merging nothing is allowed
  // and leaves the target empty with one sub-mesh.
  EXPECT_THROW(engine::CombineMeshes(*target, {}, false), std::invalid_argument);
  engine::CombineMeshes(*target, {});
  EXPECT_TRUE(target->Vertices().empty());
  EXPECT_EQ(target->SubMeshCount(), 1);
}

// Combining copies of a mesh again and again would double it each time; the
// limits stop it before anything is built, and a mesh cannot be given more.
TEST(MeshCombineTest, MeshesBeyondTheLimitsAreRefused) {
  auto half = std::make_shared<Mesh>();
  // One of these fits, but two exceed the limit by at least one vertex, so only the sum can be the
  // reason for the refusal.
  half->SetVertices(std::vector<Vector3>(Mesh::kMaxVertices / 2 + 1));
  Mesh target;
  EXPECT_THROW(engine::CombineMeshes(target, {{half, {}, 0}, {half, {}, 0}}),
               std::invalid_argument);
  EXPECT_TRUE(target.Vertices().empty());
  engine::CombineMeshes(target, {{half, {}, 0}});
  EXPECT_EQ(target.Vertices().size(), Mesh::kMaxVertices / 2 + 1);

  auto indexes = std::make_shared<Mesh>();
  indexes->SetVertices({{0, 0, 0}});
  // Every index names the single vertex, so the vertex count stays tiny and only the index limit
  // is exceeded.
  indexes->SetTriangles(std::vector<int>(Mesh::kMaxTriangleIndexes / 2 + 3, 0));
  EXPECT_THROW(engine::CombineMeshes(target, {{indexes, {}, 0}, {indexes, {}, 0}}),
               std::invalid_argument);

  Mesh mesh;
  EXPECT_THROW(mesh.SetVertices(std::vector<Vector3>(Mesh::kMaxVertices + 1)),
               std::invalid_argument);
  EXPECT_THROW(mesh.SetUVs(std::vector<Vector2>(Mesh::kMaxVertices + 1)), std::invalid_argument);
  EXPECT_THROW(mesh.SetSubMeshCount(Mesh::kMaxSubMeshes + 1), std::invalid_argument);
  // Three over the limit, so the excess is a whole triangle.
  EXPECT_THROW(mesh.SetTriangles(std::vector<int>(Mesh::kMaxTriangleIndexes + 3)),
               std::invalid_argument);
  EXPECT_TRUE(mesh.Vertices().empty());
}

}  // namespace
