/*
 * Empties, copies and compares the lists that describe what a skeleton draws, with the comparison
 * testing flags and counts before it walks the lists.
 */
#include "skeleton/render_instruction.h"

namespace skeleton {

void SkeletonRendererInstruction::Clear() {
  submeshInstructions.clear();
  attachments.clear();
  rawVertexCount = 0;
  hasActiveClipping = false;
}

void SkeletonRendererInstruction::Set(const SkeletonRendererInstruction& other) {
  // A vector must not be assigned from its own iterators, so copying onto itself has to stop here.
  if (this == &other) return;
  submeshInstructions.assign(other.submeshInstructions.begin(), other.submeshInstructions.end());
  attachments.assign(other.attachments.begin(), other.attachments.end());
  rawVertexCount = other.rawVertexCount;
  hasActiveClipping = other.hasActiveClipping;
}

bool SkeletonRendererInstruction::GeometryNotEqual(const SkeletonRendererInstruction& a,
                                                   const SkeletonRendererInstruction& b) {
  if (a.hasActiveClipping || b.hasActiveClipping) return true;
  if (a.rawVertexCount != b.rawVertexCount) return true;
  // Attachments are compared by address, so one with the same contents at another address counts
  // as different.
  return a.attachments != b.attachments || a.submeshInstructions != b.submeshInstructions;
}

}  // namespace skeleton
