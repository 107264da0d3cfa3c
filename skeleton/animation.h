#pragma once
// Animations: timelines of keyframes that pose bones (rotate, translate,
// scale) and switch the attachments of slots. Bone keys are relative to the
// setup pose: a rotation adds to the setup rotation, a translation to the
// setup position, a scale multiplies the setup scale. Between two keys a value
// moves linearly, or holds the earlier key's value when that key is stepped;
// before the first key it is the first key's value, after the last the last's.

#include <span>
#include <string>
#include <vector>

namespace skeleton {

class Skeleton;

enum class CurveKind { Linear, Stepped };

// One key of a bone timeline; a rotation uses only x (degrees).
struct BoneKey {
  float time = 0;
  float x = 0, y = 0;
  CurveKind curve = CurveKind::Linear;  // how the value goes on to the next key
};

enum class BoneProperty { Rotate, Translate, Scale };

struct BoneTimeline {
  int bone = 0;
  BoneProperty property = BoneProperty::Rotate;
  std::vector<BoneKey> keys;  // rising times, at least one
};

struct AttachmentKey {
  float time = 0;
  std::string attachment;    // empty: the slot shows nothing
  int attachmentIndex = -1;  // among the slot's attachments; -1 for nothing
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;  // rising times, at least one
};

// A bone's local pose, the values a bone timeline writes.
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// Where the animation stands after time seconds of playing: looped into
// [0, duration) or held at the duration; never negative.
float AnimationTimeAt(float duration, float time, bool loop);

// The keyed value at time: x and y of the key, interpolated as described above.
BoneKey SampleKeys(std::span<const BoneKey> keys, float time);

class Animation {
 public:
  std::string name;
  float duration = 0;  // the latest key time
  std::vector<BoneTimeline> boneTimelines;
  std::vector<AttachmentTimeline> attachmentTimelines;

  // Poses the skeleton at time (AnimationTimeAt). Each keyed bone value moves
  // from its current value towards the keyed one by alpha (1: all the way);
  // rotations take the shorter way round. Attachment keys apply when alpha > 0.
  void Apply(Skeleton& skeleton, float time, bool loop, float alpha) const;

  // Adds weight times (keyed - base) to each keyed bone value, base being
  // the bones' pose before the caller began blending (one entry per bone).
  // Several animations applied with weights that sum to 1 blend between them.
  void ApplyWeighted(Skeleton& skeleton, float animation_time, float weight,
                     std::span<const BonePose> base, bool with_attachments) const;

 private:
  void ApplyAttachments(Skeleton& skeleton, float animation_time) const;
};

}  // namespace skeleton
