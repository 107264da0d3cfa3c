#pragma once
// Render instructions: what a skeleton will draw, before any vertex is
// computed. A sub-mesh instruction is a range of slots drawn with one
// material; the skeleton's instruction lists its sub-meshes and, slot by slot,
// the attachment each slot shows. Comparing two instructions tells whether
// the triangles of a mesh built from one still fit the other.

#include <vector>

#include "engine/render/material.h"
#include "skeleton/skeleton_data.h"

namespace skeleton {

class Skeleton;

struct SubmeshInstruction {
  const Skeleton* skeleton = nullptr;
  const engine::Material* material = nullptr;
  int startSlot = 0;
  int endSlot = 0;           // one past the last slot
  int rawVertexCount = 0;    // before clipping
  int rawTriangleCount = 0;  // vertex indexes (three per triangle), before clipping
  int rawFirstVertexIndex = 0;
  bool hasClipping = false;  // a clipping attachment is shown in the range

  friend bool operator==(const SubmeshInstruction&, const SubmeshInstruction&) = default;
};

class SkeletonRendererInstruction {
 public:
  std::vector<SubmeshInstruction> submeshInstructions;
  // The attachment of every slot, in draw order, null where a slot shows nothing.
  std::vector<const Attachment*> attachments;
  int rawVertexCount = 0;
  bool hasActiveClipping = false;

  // Empties the lists, keeping their storage.
  void Clear();
  // Becomes a copy of other, reusing its own storage when large enough.
  void Set(const SkeletonRendererInstruction& other);

  // Whether a mesh built from a needs other triangles for b: different
  // attachments, counts or sub-mesh ranges. Clipped geometry depends on the
  // pose, so an instruction with active clipping never counts as equal.
  static bool GeometryNotEqual(const SkeletonRendererInstruction& a,
                               const SkeletonRendererInstruction& b);
};

}  // namespace skeleton
