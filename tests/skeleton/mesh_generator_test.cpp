// Render instructions and the mesh generator on the arm: vertex positions in
// the skeleton's space, colours, triangles, clipping, and when two
// instructions count as the same geometry.

#include "skeleton/mesh_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skeleton/skeleton.h"
#include "skeleton/skeleton_renderer.h"
#include "tests/skeleton/arm_skeleton.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using skeleton::MeshGenerator;
using skeleton::Skeleton;
using skeleton::SkeletonRenderer;
using skeleton::SkeletonRendererInstruction;

// Adds up half the absolute cross product of each index triple, in x and y only. The absolute
// value makes winding irrelevant, and triangles that overlap count twice; the body and hand never
// do here, so the sum is the visible area.
float AreaOf(const MeshGenerator& g) {
  float area = 0;
  const auto& v = g.Vertices();
  const auto& t = g.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[size_t(t[i])], b = v[size_t(t[i + 1])], c = v[size_t(t[i + 2])];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

class MeshGeneratorTest : public ::testing::Test {
 protected:
  std::shared_ptr<Skeleton> arm = std::make_shared<Skeleton>(skeletontest::ArmData());
  SkeletonRendererInstruction instruction;
  MeshGenerator generator;

  // Rewrites the one shared instruction, so a reference from an earlier call sees the new
  // contents. Call it again after changing attachments, or the counts stay those of the old ones.
  const SkeletonRendererInstruction& Instruct() {
    SkeletonRenderer::GenerateSingleSubmeshInstruction(instruction, *arm, nullptr);
    return instruction;
  }
  // Begin drops the previous build, so a test may call this repeatedly; the generator's settings
  // carry over.
  void BuildBySlots() {
    Instruct();
    generator.Begin();
    generator.AddSubmesh(instruction.submeshInstructions[0], true);
  }
};

TEST_F(MeshGeneratorTest, InstructionCountsWhatTheSlotsShow) {
  const auto& in = Instruct();
  ASSERT_EQ(in.submeshInstructions.size(), 1u);
  const auto& sub = in.submeshInstructions[0];
  EXPECT_EQ(sub.startSlot, 0);
  // The end is exclusive: slots 0, 1 and 2.
  EXPECT_EQ(sub.endSlot, 3);
  // Two quads of 4 vertices; the 12 below are triangle indices, 6 a quad, not triangles.
  EXPECT_EQ(sub.rawVertexCount, 8);
  EXPECT_EQ(sub.rawTriangleCount, 12);
  EXPECT_FALSE(in.hasActiveClipping);
  ASSERT_EQ(in.attachments.size(), 3u);
  // The clip slot shows nothing in the setup pose but keeps its place, so attachments are indexed
  // by slot.
  EXPECT_EQ(in.attachments[1], nullptr);

  arm->SetAttachment("hand", "fist");
  arm->SetAttachment("clip", "window");
  Instruct();
  // Body 4 plus fist 3; the window's own 4 vertices are not drawn and not counted.
  EXPECT_EQ(instruction.rawVertexCount, 7);
  EXPECT_TRUE(instruction.hasActiveClipping);
  EXPECT_TRUE(instruction.submeshInstructions[0].hasClipping);
}

TEST_F(MeshGeneratorTest, VerticesThroughTheirBonesInDrawOrder) {
  // Depth goes by slot index, empty slots included: the hand is slot 2, so its z is 2 * -0.5 = -1.
  generator.settings.zSpacing = -0.5f;
  BuildBySlots();
  ASSERT_EQ(generator.VertexCount(), 8);
  // The body on root, then the 4 x 2 hand on lower: (x, y) -> (2x + 10, y + 20).
  const Vector3 expected[8] = {{-20, -10, 0}, {-20, 10, 0}, {20, 10, 0},  {20, -10, 0},
                               {6, 19, -1},   {6, 21, -1},  {14, 21, -1}, {14, 19, -1}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(generator.Vertices()[size_t(i)].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(generator.Vertices()[size_t(i)].y, expected[i].y, 1e-4) << i;
    EXPECT_FLOAT_EQ(generator.Vertices()[size_t(i)].z, expected[i].z) << i;
  }
  // Both quads use the pattern 0 1 2, 2 3 0; the hand's indices are shifted by the body's 4
  // vertices.
  EXPECT_EQ(generator.Triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(generator.UVs()[2], (Vector2{0.5f, 0.25f}));
}

TEST_F(MeshGeneratorTest, ColoursMultiplyAndArePremultipliedWhenAsked) {
  arm->color = {1, 1, 0.5f, 1};
  BuildBySlots();
  EXPECT_EQ(generator.Colors()[0], (engine::Color{1, 1, 0.5f, 1}));
  // hand: slot (1, 0.5, 0, 0.5) times the skeleton's colour, times its alpha.
  EXPECT_EQ(generator.Colors()[4], (engine::Color{0.5f, 0.25f, 0, 0.5f}));
  // Alpha stays 0.5 either way; only red, green and blue lose the extra factor.
  generator.settings.pmaVertexColors = false;
  BuildBySlots();
  EXPECT_EQ(generator.Colors()[4], (engine::Color{1, 0.5f, 0, 0.5f}));
}

TEST_F(MeshGeneratorTest, ArraysBuildMatchesTheSlotBuild) {
  arm->FindBone("upper")->rotation = 33;
  // Vertices come from the world transforms, so the new rotation has no effect until this runs.
  arm->UpdateWorldTransform();
  BuildBySlots();
  // Plain auto takes copies, which the next Begin and build cannot overwrite.
  const auto vertices = generator.Vertices();
  const auto triangles = generator.Triangles();
  const auto colors = generator.Colors();
  generator.Begin();
  generator.BuildMeshWithArrays(instruction, true);
  EXPECT_EQ(generator.Vertices(), vertices);
  EXPECT_EQ(generator.Triangles(), triangles);
  EXPECT_EQ(generator.Colors(), colors);

  generator.Begin();
  generator.BuildMeshWithArrays(instruction, false);
  EXPECT_EQ(generator.Vertices(), vertices);
  EXPECT_TRUE(generator.Triangles().empty());
}

// The stale instruction counted 4 + 3 = 7 vertices while the slots now need 8. Leaving out a
// second Instruct call is the point of the test.
TEST_F(MeshGeneratorTest, ArraysBuildRefusesAnInstructionTheSkeletonOutgrew) {
  arm->SetAttachment("hand", "fist");  // 3 vertices
  Instruct();
  arm->SetAttachment("hand", "open");  // 4: more than the instruction made room for
  generator.Begin();
  EXPECT_THROW(generator.BuildMeshWithArrays(instruction, true), std::logic_error);
}

TEST_F(MeshGeneratorTest, ClippingCutsTheSlotsUpToItsEnd) {
  BuildBySlots();
  // The hand is 4 wide, but lower stretches x twice, hence 8 * 2.
  EXPECT_NEAR(AreaOf(generator), 40 * 20 + 8 * 2, 1e-3);
  // The window spans x 0..10 on root: it keeps the hand's left half (x 6..10)
  // and leaves the body, drawn before it, whole.
  arm->SetAttachment("clip", "window");
  BuildBySlots();
  EXPECT_NEAR(AreaOf(generator), 40 * 20 + 4 * 2, 1e-3);
  // Starts past the body's 4 vertices, which the window does not touch.
  for (int i = 4; i < generator.VertexCount(); ++i) {
    EXPECT_LE(generator.Vertices()[size_t(i)].x, 10 + 1e-4) << i;
    // Texture coordinates follow: u runs 0..1 over x 6..14.
    EXPECT_NEAR(generator.UVs()[size_t(i)].x, (generator.Vertices()[size_t(i)].x - 6) / 8, 1e-4);
  }
  // lower's y runs along upper's y axis, which points to -x: the hand moves
  // 50 to the right, out of the window.
  arm->FindBone("lower")->y = -50;
  // The hand now spans x 56..64.
  arm->UpdateWorldTransform();
  BuildBySlots();
  EXPECT_NEAR(AreaOf(generator), 40 * 20, 1e-3);

  // The window is still attached, yet the moved hand comes back whole.
  generator.settings.useClipping = false;
  BuildBySlots();
  EXPECT_NEAR(AreaOf(generator), 40 * 20 + 8 * 2, 1e-3);
}

TEST_F(MeshGeneratorTest, FillsAMeshInItsThreeSteps) {
  BuildBySlots();
  engine::Mesh mesh;
  // One submesh too many, so the count of 1 checked below must come from FillTriangles.
  mesh.SetSubMeshCount(2);
  generator.FillVertexData(mesh);
  EXPECT_EQ(mesh.Vertices().size(), 8u);
  EXPECT_EQ(mesh.UVs().size(), 8u);
  // Colours arrive only with FillLateVertexData.
  EXPECT_TRUE(mesh.Colors().empty());
  generator.FillTriangles(mesh);
  EXPECT_EQ(mesh.SubMeshCount(), 1);
  EXPECT_EQ(mesh.Triangles(0), generator.Triangles());
  generator.FillLateVertexData(mesh);
  EXPECT_EQ(mesh.Colors().size(), 8u);
  EXPECT_EQ(mesh.Problem(), "");
  EXPECT_EQ(generator.TriangleFillCount(), 1u);
}

struct GeometryCase {
  const char* what;
  // A plain function pointer: the lambdas cannot capture and work only on the skeleton they are
  // given.
  void (*change)(Skeleton&);
  bool not_equal;
};

TEST_F(MeshGeneratorTest, GeometryComparison) {
  const GeometryCase cases[] = {
      {"nothing changed", [](Skeleton&) {}, false},
      {"a bone moved",
       [](Skeleton& s) {
         s.FindBone("upper")->rotation = 10;
         s.UpdateWorldTransform();
       },
       false},
      {"a slot's colour",
       [](Skeleton& s) {
         s.FindSlot("hand")->color = {0, 0, 0, 1};
       },
       false},
      {"another attachment", [](Skeleton& s) { s.SetAttachment("hand", "fist"); }, true},
      {"an attachment hidden", [](Skeleton& s) { s.SetAttachment("body", ""); }, true},
      {"clipping on", [](Skeleton& s) { s.SetAttachment("clip", "window"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new skeleton for each case keeps one change from leaking into the next; all share the
    // arm's data.
    auto fresh = std::make_shared<Skeleton>(arm->Data());
    SkeletonRendererInstruction before, after;
    SkeletonRenderer::GenerateSingleSubmeshInstruction(before, *fresh, nullptr);
    c.change(*fresh);
    SkeletonRenderer::GenerateSingleSubmeshInstruction(after, *fresh, nullptr);
    EXPECT_EQ(SkeletonRendererInstruction::GeometryNotEqual(before, after), c.not_equal);
  }
  // With clipping the geometry follows the pose: never the same.
  arm->SetAttachment("clip", "window");
  Instruct();
  EXPECT_TRUE(SkeletonRendererInstruction::GeometryNotEqual(instruction, instruction));
  SkeletonRendererInstruction copy;
  copy.Set(instruction);
  // Members are compared directly because GeometryNotEqual reports a difference even for an exact
  // copy while clipping is active.
  EXPECT_EQ(copy.attachments, instruction.attachments);
  EXPECT_EQ(copy.submeshInstructions, instruction.submeshInstructions);
}

}  // namespace
