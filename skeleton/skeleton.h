#pragma once
// A posed instance of skeleton data: bones with a local pose and the world
// transform computed from it, slots with the attachment and colour they show.
//
// A bone's local pose is a translation (x, y), a rotation in degrees
// (counter-clockwise) and a scale (scaleX, scaleY), applied as scale, then
// rotation, then translation. Its world transform is the 2x2 matrix
// [a b; c d] and the origin (worldX, worldY) in the skeleton's space: the
// parent's world transform times the local one, a root bone's parent being
// the skeleton's own placement (x, y, scaleX, scaleY). World values are
// current after UpdateWorldTransform.

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "skeleton/skeleton_data.h"

namespace skeleton {

class Skeleton;

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent);

  const BoneData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  Bone* Parent() const { return parent_; }

  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

  float A() const { return a_; }
  float B() const { return b_; }
  float C() const { return c_; }
  float D() const { return d_; }
  float WorldX() const { return world_x_; }
  float WorldY() const { return world_y_; }
  // The direction of the bone's x axis in the skeleton's space, in degrees.
  float WorldRotationX() const;
  // The lengths of the bone's axes in the skeleton's space.
  float WorldScaleX() const;
  float WorldScaleY() const;
  engine::Vector2 LocalToWorld(engine::Vector2 local) const {
    return {a_ * local.x + b_ * local.y + world_x_, c_ * local.x + d_ * local.y + world_y_};
  }

  BonePose Pose() const { return {x, y, rotation, scaleX, scaleY}; }
  void SetPose(const BonePose& pose);
  void SetToSetupPose();

 private:
  friend class Skeleton;
  void UpdateWorldTransform(const Skeleton& skeleton);

  const BoneData* data_;
  Bone* parent_;
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, world_x_ = 0, world_y_ = 0;
};

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone);

  const SlotData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  Bone& GetBone() const { return *bone_; }

  // Null when the slot shows nothing.
  const Attachment* GetAttachment() const { return attachment_; }
  // One of this slot's own attachments, or null; throws std::invalid_argument
  // for an attachment of another slot.
  void SetAttachment(const Attachment* attachment);

  engine::Color color{1, 1, 1, 1};

  void SetToSetupPose();

 private:
  const SlotData* data_;
  Bone* bone_;
  const Attachment* attachment_ = nullptr;
};

class Skeleton : public std::enable_shared_from_this<Skeleton> {
 public:
  // In the setup pose, world transforms computed. Throws std::invalid_argument
  // for null data.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
  // Parent-first, as in the data; slots in draw order (first drawn first).
  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }

  // Null when there is none of that name.
  Bone* FindBone(const std::string& name);
  Slot* FindSlot(const std::string& name);
  // Shows the slot's attachment of that name; an empty name shows nothing.
  // Throws std::invalid_argument naming what is not there.
  void SetAttachment(const std::string& slot_name, const std::string& attachment_name);

  float x = 0, y = 0, scaleX = 1, scaleY = 1;
  engine::Color color{1, 1, 1, 1};

  void UpdateWorldTransform();
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

}  // namespace skeleton
