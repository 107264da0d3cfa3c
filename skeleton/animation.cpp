/*
 * Turns keyframe timelines into bone poses and slot attachments. Apply and ApplyWeighted both
 * sample each bone timeline and add to the bone a weighted difference between the keyed value and
 * a base pose. Apply measures from the bone's current pose, while ApplyWeighted measures from a
 * snapshot given by the caller, so calls sharing one snapshot sum into a blend. Attachments come
 * after the bones and are switched whole, never blended.
 */
#include "skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "skeleton/skeleton.h"

namespace skeleton {

namespace {

// The same angle as degrees, in [-180, 180).
float WrapDegrees(float degrees) {
  // Flooring keeps negative input in range too: 350 becomes 350 - 360 * 1 = -10, and 180 becomes
  // -180.
  return degrees - 360 * std::floor((degrees + 180) / 360);
}

void ApplyBoneTimeline(Bone& bone, const BoneTimeline& timeline, float time, float weight,
                       const BonePose& base) {
  const BoneKey key = SampleKeys(timeline.keys, time);
  const BoneData& setup = bone.Data();
  switch (timeline.property) {
    case BoneProperty::Rotate:
      // Wrapping the difference picks the shorter turn: from a base of 170 to a keyed -170, the
      // raw -340 becomes +20.
      bone.rotation += weight * WrapDegrees(setup.rotation + key.x - base.rotation);
      break;
    case BoneProperty::Translate:
      bone.x += weight * (setup.x + key.x - base.x);
      bone.y += weight * (setup.y + key.y - base.y);
      break;
    case BoneProperty::Scale:
      bone.scaleX += weight * (setup.scaleX * key.x - base.scaleX);
      bone.scaleY += weight * (setup.scaleY * key.y - base.scaleY);
      break;
  }
}

}  // namespace

float AnimationTimeAt(float duration, float time, bool loop) {
  // The negated test sends NaN to 0 along with zero and negative times.
  if (!(time > 0)) return 0;
  if (duration <= 0) return 0;
  if (loop) return engine::Repeat(time, duration);
  return std::min(time, duration);
}

BoneKey SampleKeys(std::span<const BoneKey> keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  // The last key at or before time; its successor is strictly later.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const BoneKey& k) { return t < k.time; });
  // The early returns leave time strictly between the first and last key, so next has a key before
  // it and the divisor below is above zero.
  const BoneKey& from = *(next - 1);
  if (from.curve == CurveKind::Stepped) return from;
  const float t = (time - from.time) / (next->time - from.time);
  BoneKey out = from;
  out.time = time;
  out.x = from.x + (next->x - from.x) * t;
  out.y = from.y + (next->y - from.y) * t;
  return out;
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
  const float at = AnimationTimeAt(duration, time, loop);
  auto& bones = skeleton.Bones();
  for (const auto& timeline : boneTimelines) {
    Bone& bone = bones[size_t(timeline.bone)];
    ApplyBoneTimeline(bone, timeline, at, alpha, bone.Pose());
  }
  if (alpha > 0) ApplyAttachments(skeleton, at);
}

void Animation::ApplyWeighted(Skeleton& skeleton, float animation_time, float weight,
                              std::span<const BonePose> base, bool with_attachments) const {
  auto& bones = skeleton.Bones();
  for (const auto& timeline : boneTimelines) {
    const size_t b = size_t(timeline.bone);
    ApplyBoneTimeline(bones[b], timeline, animation_time, weight, base[b]);
  }
  if (with_attachments) ApplyAttachments(skeleton, animation_time);
}

void Animation::ApplyAttachments(Skeleton& skeleton, float animation_time) const {
  auto& slots = skeleton.Slots();
  for (const auto& timeline : attachmentTimelines) {
    const auto& keys = timeline.keys;
    // Before its first key a timeline leaves the slot as it is, whereas a bone timeline already
    // holds its first value. The test also guarantees that next - 1 exists.
    if (keys.empty() || animation_time < keys.front().time) continue;
    auto next = std::upper_bound(keys.begin(), keys.end(), animation_time,
                                 [](float t, const AttachmentKey& k) { return t < k.time; });
    const int index = (next - 1)->attachmentIndex;
    Slot& slot = slots[size_t(timeline.slot)];
    slot.SetAttachment(index < 0 ? nullptr : &slot.Data().attachments[size_t(index)]);
  }
}

}  // namespace skeleton
