/*
 * Walks the slots of a render instruction in draw order, moves each shown attachment's vertices
 * through its bone and collects positions, texture coordinates, colours and triangle indexes in
 * buffers. AddSubmesh appends and can clip, while BuildMeshWithArrays sizes the buffers first and
 * writes by position. Both read the skeleton as it is posed at the call, so its world transforms
 * must be current by then. The fill methods then hand the buffers to a mesh; one vertex index
 * addresses the same entry in all three vertex buffers.
 */
#include "skeleton/mesh_generator.h"

#include <stdexcept>

#include "skeleton/skeleton.h"

namespace skeleton {

void MeshGenerator::Begin() {
  vertices_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
}

engine::Color MeshGenerator::VertexColor(const Skeleton& skeleton, const Slot& slot,
                                         const Attachment& attachment) const {
  engine::Color c = skeleton.color * slot.color * attachment.color;
  // Alpha itself stays as it is: (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0) at alpha 0.5.
  if (settings.pmaVertexColors) {
    c.r *= c.a;
    c.g *= c.a;
    c.b *= c.a;
  }
  return c;
}

void MeshGenerator::StartClipping(const Slot& slot, const Attachment& clip) {
  clip_polygon_.clear();
  // The polygon goes into the same space as the triangles it cuts, which AddClipped also moves
  // through their bones.
  for (auto v : clip.vertices) clip_polygon_.push_back(slot.GetBone().LocalToWorld(v));
  clipper_.SetPolygon(clip_polygon_);
}

void MeshGenerator::AddClipped(const Slot& slot, const Attachment& attachment, float z,
                               engine::Color color) {
  const Bone& bone = slot.GetBone();
  const auto& t = attachment.triangles;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    ClipVertex corner[3];
    for (int k = 0; k < 3; ++k) {
      const size_t v = size_t(t[i + size_t(k)]);
      corner[k] = {bone.LocalToWorld(attachment.vertices[v]), attachment.uvs[v]};
    }
    auto polygon = clipper_.Clip(corner[0], corner[1], corner[2]);
    // Taken before the corners are added, since the fan below counts from it. Each clipped
    // triangle gets vertices of its own, so neighbours share none.
    const int first = VertexCount();
    for (const auto& p : polygon) {
      vertices_.push_back(engine::ToVector3(p.position, z));
      uvs_.push_back(p.uv);
      colors_.push_back(color);
    }
    // A fan around the first corner: five corners with first at 10 give (10, 11, 12), (10, 12, 13)
    // and (10, 13, 14). An empty polygon adds nothing.
    for (size_t k = 2; k < polygon.size(); ++k)
      triangles_.insert(triangles_.end(), {first, first + int(k) - 1, first + int(k)});
  }
}

void MeshGenerator::AddSubmesh(const SubmeshInstruction& instruction, bool updateTriangles) {
  if (!instruction.skeleton) return;
  const Skeleton& skeleton = *instruction.skeleton;
  const auto& slots = skeleton.Slots();
  int clip_end = -1;
  for (int i = instruction.startSlot; i < instruction.endSlot; ++i) {
    const Slot& slot = slots[size_t(i)];
    const Attachment* attachment = slot.GetAttachment();
    if (attachment && attachment->kind == AttachmentKind::Clipping) {
      // While one clip is active, a further clipping attachment is ignored; it neither replaces
      // nor narrows the first.
      if (settings.useClipping && clip_end < 0) {
        StartClipping(slot, *attachment);
        clip_end = attachment->endSlot;
      }
    } else if (attachment) {
      const float z = settings.zSpacing * float(i);
      const engine::Color color = VertexColor(skeleton, slot, *attachment);
      if (clip_end >= 0) {
        AddClipped(slot, *attachment, z, color);
      } else {
        const int first = VertexCount();
        const Bone& bone = slot.GetBone();
        for (size_t v = 0; v < attachment->vertices.size(); ++v) {
          vertices_.push_back(engine::ToVector3(bone.LocalToWorld(attachment->vertices[v]), z));
          uvs_.push_back(attachment->uvs[v]);
          colors_.push_back(color);
        }
        // The attachment's indexes count from its own first vertex, so they are shifted: with 4
        // vertices already there, 0, 1, 2 becomes 4, 5, 6.
        if (updateTriangles)
          for (int index : attachment->triangles) triangles_.push_back(first + index);
      }
    }
    // Tested after the slot is drawn, so the end slot itself is still clipped. clip_end is local,
    // so no clip reaches the next call.
    if (i == clip_end) clip_end = -1;
  }
}

void MeshGenerator::BuildMeshWithArrays(const SkeletonRendererInstruction& instruction,
                                        bool updateTriangles) {
  // Writing starts behind what the buffers already hold.
  size_t vertex = vertices_.size();
  size_t index = triangles_.size();
  size_t triangle_indexes = 0;
  for (const auto& submesh : instruction.submeshInstructions)
    triangle_indexes += size_t(submesh.rawTriangleCount);
  vertices_.resize(vertex + size_t(instruction.rawVertexCount));
  uvs_.resize(vertices_.size());
  colors_.resize(vertices_.size());
  if (updateTriangles) triangles_.resize(index + triangle_indexes);

  for (const auto& submesh : instruction.submeshInstructions) {
    if (!submesh.skeleton) continue;
    const Skeleton& skeleton = *submesh.skeleton;
    const auto& slots = skeleton.Slots();
    for (int i = submesh.startSlot; i < submesh.endSlot; ++i) {
      const Slot& slot = slots[size_t(i)];
      const Attachment* attachment = slot.GetAttachment();
      if (!attachment || attachment->kind == AttachmentKind::Clipping) continue;
      const float z = settings.zSpacing * float(i);
      const engine::Color color = VertexColor(skeleton, slot, *attachment);
      const Bone& bone = slot.GetBone();
      // The arrays were sized from the instruction; a skeleton changed since
      // it was made must not write past them.
      if (vertex + attachment->vertices.size() > vertices_.size() ||
          (updateTriangles && index + attachment->triangles.size() > triangles_.size()))
        throw std::logic_error("the render instruction no longer matches its skeleton");
      const int first = static_cast<int>(vertex);
      for (size_t v = 0; v < attachment->vertices.size(); ++v, ++vertex) {
        vertices_[vertex] = engine::ToVector3(bone.LocalToWorld(attachment->vertices[v]), z);
        uvs_[vertex] = attachment->uvs[v];
        colors_[vertex] = color;
      }
      if (updateTriangles)
        for (int t : attachment->triangles) triangles_[index++] = first + t;
    }
  }
}

void MeshGenerator::FillVertexData(engine::Mesh& mesh) const {
  mesh.AssignVertices(vertices_);
  mesh.AssignUVs(uvs_);
}

void MeshGenerator::FillTriangles(engine::Mesh& mesh) {
  if (mesh.SubMeshCount() != 1) mesh.SetSubMeshCount(1);
  mesh.AssignTriangles(triangles_);
  ++triangle_fills_;
}

void MeshGenerator::FillLateVertexData(engine::Mesh& mesh) const {
  mesh.AssignColors(colors_);
}

}  // namespace skeleton
