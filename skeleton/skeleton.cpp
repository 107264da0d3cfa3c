/*
 * Holds the pose of bones and slots and turns local bone poses into world transforms. The Skeleton
 * constructor builds the bones, then the slots that refer to them, each in its setup pose, and
 * computes the transforms once. Later pose changes touch local values only; world values stay
 * stale until UpdateWorldTransform walks the bones. Each bone reads its parent's finished result
 * there, so parents must come before their children in the list.
 */
#include "skeleton/skeleton.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace skeleton {

namespace {

// Degrees in one radian, about 57.3: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

}  // namespace

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) {
  SetToSetupPose();
}

// (a, c) is where the local x axis ends up, so a = 0 and c = 1 give 90 degrees. Results lie
// between -180 and 180.
float Bone::WorldRotationX() const {
  return std::atan2(c_, a_) * kDegrees;
}

float Bone::WorldScaleX() const {
  return std::sqrt(a_ * a_ + c_ * c_);
}

float Bone::WorldScaleY() const {
  return std::sqrt(b_ * b_ + d_ * d_);
}

void Bone::SetPose(const BonePose& pose) {
  x = pose.x;
  y = pose.y;
  rotation = pose.rotation;
  scaleX = pose.scaleX;
  scaleY = pose.scaleY;
}

void Bone::SetToSetupPose() {
  SetPose({data_->x, data_->y, data_->rotation, data_->scaleX, data_->scaleY});
}

void Bone::UpdateWorldTransform(const Skeleton& skeleton) {
  // A root bone uses the skeleton's placement as its parent: scale on the diagonal, no rotation.
  float pa = skeleton.scaleX, pb = 0, pc = 0, pd = skeleton.scaleY;
  float px = skeleton.x, py = skeleton.y;
  if (parent_) {
    pa = parent_->a_;
    pb = parent_->b_;
    pc = parent_->c_;
    pd = parent_->d_;
    px = parent_->world_x_;
    py = parent_->world_y_;
  }
  const float radians = rotation / kDegrees;
  const float cos = std::cos(radians), sin = std::sin(radians);
  // Scale is applied before rotation, so scaleX stretches along the bone's own axis: scaleX = 2 at
  // 90 degrees gives la near 0 and lc = 2.
  const float la = cos * scaleX, lb = -sin * scaleY, lc = sin * scaleX, ld = cos * scaleY;
  a_ = pa * la + pb * lc;
  b_ = pa * lb + pb * ld;
  c_ = pc * la + pd * lc;
  d_ = pc * lb + pd * ld;
  // The bone's offset is measured along the parent's axes, so the parent's matrix applies here and
  // the bone's own rotation and scale do not move its origin.
  world_x_ = pa * x + pb * y + px;
  world_y_ = pc * x + pd * y + py;
}

Slot::Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {
  SetToSetupPose();
}

void Slot::SetAttachment(const Attachment* attachment) {
  if (attachment) {
    const auto& own = data_->attachments;
    // Ownership is decided by address, not by name: the pointer must fall inside this slot's own
    // attachment array, so another slot's attachment is refused even if the names match.
    if (own.empty() || attachment < own.data() || attachment >= own.data() + own.size())
      throw std::invalid_argument("attachment \"" + attachment->name +
                                  "\" does not belong to slot \"" + data_->name + "\"");
  }
  attachment_ = attachment;
}

void Slot::SetToSetupPose() {
  color = data_->color;
  attachment_ = nullptr;
  if (data_->attachment.empty()) return;
  // A name that matches nothing leaves the slot empty; among equal names the last one wins.
  for (const auto& a : data_->attachments)
    if (a.name == data_->attachment) attachment_ = &a;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("a skeleton needs skeleton data");
  // Reserved up front: bones and slots point at bones by address.
  bones_.reserve(data_->bones.size());
  // A parent's index must refer to a bone already added; a negative index marks a root.
  for (const auto& b : data_->bones)
    bones_.emplace_back(b, b.parent >= 0 ? &bones_[size_t(b.parent)] : nullptr);
  slots_.reserve(data_->slots.size());
  for (const auto& s : data_->slots) slots_.emplace_back(s, bones_[size_t(s.bone)]);
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
  for (auto& b : bones_)
    if (b.Name() == name) return &b;
  return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
  for (auto& s : slots_)
    if (s.Name() == name) return &s;
  return nullptr;
}

void Skeleton::SetAttachment(const std::string& slot_name, const std::string& attachment_name) {
  Slot* slot = FindSlot(slot_name);
  if (!slot) throw std::invalid_argument("the skeleton has no slot \"" + slot_name + "\"");
  if (attachment_name.empty()) {
    slot->SetAttachment(nullptr);
    return;
  }
  const Attachment* attachment = data_->FindAttachment(slot->Data().index, attachment_name);
  if (!attachment)
    throw std::invalid_argument("slot \"" + slot_name + "\" has no attachment \"" +
                                attachment_name + "\"");
  slot->SetAttachment(attachment);
}

void Skeleton::UpdateWorldTransform() {
  for (auto& b : bones_) b.UpdateWorldTransform(*this);
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (auto& s : slots_) s.SetToSetupPose();
}

}  // namespace skeleton
