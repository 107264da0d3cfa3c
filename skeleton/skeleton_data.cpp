/*
 * Finds parts of the skeleton data by exact name with linear searches, where the first match wins
 * and a miss gives -1 or null.
 */
#include "skeleton/skeleton_data.h"

namespace skeleton {

int SkeletonData::FindBoneIndex(const std::string& bone_name) const {
  // The result is the index stored in the bone, not its position counted by the loop.
  for (const auto& b : bones)
    if (b.name == bone_name) return b.index;
  return -1;
}

int SkeletonData::FindSlotIndex(const std::string& slot_name) const {
  for (const auto& s : slots)
    if (s.name == slot_name) return s.index;
  return -1;
}

const Attachment* SkeletonData::FindAttachment(int slot, const std::string& attachment_name) const {
  if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
  for (const auto& a : slots[size_t(slot)].attachments)
    if (a.name == attachment_name) return &a;
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& animation_name) const {
  for (const auto& a : animations)
    if (a.name == animation_name) return &a;
  return nullptr;
}

std::shared_ptr<const Animation> FindSharedAnimation(
    const std::shared_ptr<const SkeletonData>& data, const std::string& animation_name) {
  if (!data) return nullptr;
  const Animation* animation = data->FindAnimation(animation_name);
  if (!animation) return nullptr;
  // Points at the animation but shares ownership of the whole skeleton data, so holding the result
  // keeps the data alive and no animation is copied.
  return std::shared_ptr<const Animation>(data, animation);
}

}  // namespace skeleton
