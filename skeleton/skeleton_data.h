#pragma once
// The setup of a skeleton as loaded from its JSON file (README.md): bones in
// parent-first order, slots in draw order, the attachments each slot can
// show, and the animations. Immutable once loaded; skeletons, animation
// states and render instructions point into it for as long as they hold it.

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "skeleton/animation.h"

namespace skeleton {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // always an earlier bone; -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float length = 0;
};

enum class AttachmentKind { Region, Mesh, Clipping };

// What a slot shows. Regions are stored as the four corners of their
// rectangle, so regions and meshes draw alike: vertices in the bone's space,
// a texture coordinate for each, triangles as vertex indexes. A clipping
// attachment is a convex polygon that clips the slots after its own, up to
// and including endSlot.
struct Attachment {
  std::string name;
  AttachmentKind kind = AttachmentKind::Region;
  std::vector<engine::Vector2> vertices;
  std::vector<engine::Vector2> uvs;
  std::vector<int> triangles;
  engine::Color color{1, 1, 1, 1};
  int endSlot = -1;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  engine::Color color{1, 1, 1, 1};
  std::vector<Attachment> attachments;
};

class SkeletonData {
 public:
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Animation> animations;

  // -1 or null when there is none of that name.
  int FindBoneIndex(const std::string& bone_name) const;
  int FindSlotIndex(const std::string& slot_name) const;
  const Attachment* FindAttachment(int slot, const std::string& attachment_name) const;
  const Animation* FindAnimation(const std::string& animation_name) const;
};

// An animation of shared data that keeps the data alive; null when there is
// no animation of that name.
std::shared_ptr<const Animation> FindSharedAnimation(
    const std::shared_ptr<const SkeletonData>& data, const std::string& animation_name);

}  // namespace skeleton
