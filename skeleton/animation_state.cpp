/*
 * Plays animations on numbered tracks and poses a skeleton from them. SetAnimation and
 * AddAnimation create entries and look up their mix durations in the pair table; Update advances
 * the clocks and promotes queued entries; Apply turns those clocks into bone values without
 * advancing them. A track owns its current entry, which owns both the entry it mixes from and the
 * next one queued. Callers receive the same shared entries, so changes to their public fields
 * affect later updates and poses.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <stdexcept>

#include "skeleton/skeleton.h"

namespace skeleton {

AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("animation-state data needs skeleton data");
}

void AnimationStateData::SetMix(const std::string& from, const std::string& to, float duration) {
  const Animation* a = data_->FindAnimation(from);
  if (!a) throw std::invalid_argument("no animation is named \"" + from + "\"");
  const Animation* b = data_->FindAnimation(to);
  if (!b) throw std::invalid_argument("no animation is named \"" + to + "\"");
  SetMix(a, b, duration);
}

void AnimationStateData::SetMix(const Animation* from, const Animation* to, float duration) {
  if (!from || !to) throw std::invalid_argument("a mix needs two animations");
  // Written as a negation so that NaN is refused as well.
  if (!(duration >= 0)) throw std::invalid_argument("a mix duration cannot be negative");
  // The pair is ordered: a mix from a to b does not apply from b to a. Setting a pair again
  // replaces its duration.
  mixes_[{from, to}] = duration;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

TrackEntry::TrackEntry(std::shared_ptr<const Animation> animation, int track_index, bool loop)
    : loop(loop), animation_(std::move(animation)), track_index_(track_index) {}

float TrackEntry::AnimationTime() const {
  return AnimationTimeAt(animation_->duration, trackTime, loop);
}

bool TrackEntry::IsComplete() const {
  // Compares the unlooped trackTime, so a looping entry also counts as complete after its first
  // pass, and a zero-length animation does from the start.
  return trackTime >= animation_->duration;
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("an animation state needs animation-state data");
}

std::shared_ptr<const Animation> AnimationState::Named(const std::string& animation) const {
  auto found = FindSharedAnimation(data_->Data(), animation);
  if (!found) throw std::invalid_argument("no animation is named \"" + animation + "\"");
  return found;
}

std::shared_ptr<TrackEntry>& AnimationState::Track(int track) {
  if (track < 0 || track >= kTrackLimit)
    throw std::invalid_argument("track " + std::to_string(track) + " is outside 0 to " +
                                std::to_string(kTrackLimit - 1));
  // Growing can move the elements, so a reference returned earlier must not be used after asking
  // for another track. Tracks skipped over stay null.
  if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
  return tracks_[size_t(track)];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& animation,
                                                         bool loop) {
  return SetAnimation(track, Named(animation), loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track,
                                                         std::shared_ptr<const Animation> animation,
                                                         bool loop) {
  if (!animation) throw std::invalid_argument("SetAnimation needs an animation");
  auto& slot = Track(track);
  auto entry = std::make_shared<TrackEntry>(std::move(animation), track, loop);
  if (slot) {
    // The queue hangs off the outgoing entry, which may live on as the mix source or in a caller's
    // hands, so it has to be cut here.
    slot->next_.reset();
    entry->mixDuration = data_->GetMix(slot->animation_.get(), entry->animation_.get());
    if (entry->mixDuration > 0) {
      // An interrupted mix lets go of its oldest entry.
      slot->mixing_from_.reset();
      entry->mixing_from_ = slot;
    }
  }
  slot = entry;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& animation,
                                                         bool loop, float delay) {
  return AddAnimation(track, Named(animation), loop, delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track,
                                                         std::shared_ptr<const Animation> animation,
                                                         bool loop, float delay) {
  if (!animation) throw std::invalid_argument("AddAnimation needs an animation");
  auto& slot = Track(track);
  if (!slot) return SetAnimation(track, std::move(animation), loop);
  TrackEntry* last = slot.get();
  while (last->next_) last = last->next_.get();
  auto entry = std::make_shared<TrackEntry>(std::move(animation), track, loop);
  // The pair is looked up against the entry this one will follow, which need not be the one
  // playing now.
  entry->mixDuration = data_->GetMix(last->animation_.get(), entry->animation_.get());
  // With a 2 s animation, a 0.5 s mix and delay 0, the entry starts at 1.5 s, so the mix ends as
  // the old animation does. A delay of -2 would give -0.5 and is held at 0.
  entry->delay =
      delay > 0 ? delay : std::max(0.0f, last->animation_->duration - entry->mixDuration + delay);
  last->next_ = entry;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
  return tracks_[size_t(track)];
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || size_t(track) >= tracks_.size()) return;
  auto& slot = tracks_[size_t(track)];
  if (slot) {
    slot->next_.reset();
    slot->mixing_from_.reset();
  }
  slot.reset();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
}

void AnimationState::UpdateEntry(TrackEntry& entry, float delta) {
  const float own = delta * entry.timeScale;
  entry.trackTime += own;
  if (!entry.mixing_from_) return;
  // The mix runs on the new entry's own clock, so a timeScale of 0 freezes the mix along with the
  // animation.
  entry.mixTime += own;
  if (entry.mixTime >= entry.mixDuration) {
    entry.mixing_from_.reset();
    return;
  }
  TrackEntry& from = *entry.mixing_from_;
  from.trackTime += delta * from.timeScale;
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (auto& slot : tracks_) {
    if (!slot) continue;
    UpdateEntry(*slot, delta);
    // A loop, because one large step can pass several entries: at trackTime 2 with queued delays
    // of 1 and 0.5, the first carries 1 over and the second 0.5.
    while (slot->next_ && slot->trackTime >= slot->next_->delay) {
      std::shared_ptr<TrackEntry> previous = slot;
      // Moving the link out leaves previous->next_ null. Otherwise the two entries would own each
      // other once next mixes from previous, and neither would be freed.
      std::shared_ptr<TrackEntry> next = std::move(previous->next_);
      const float carried = previous->trackTime - next->delay;
      next->trackTime = carried;
      next->mixTime = carried;
      previous->mixing_from_.reset();
      // Time carried past the whole mix skips it: 0.3 s carried into a 0.2 s mix starts the entry
      // at full weight.
      if (next->mixDuration > 0 && carried < next->mixDuration) next->mixing_from_ = previous;
      slot = std::move(next);
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Timelines address bones and slots by bare index, which fits only a skeleton of the same data.
  if (skeleton.Data() != data_->Data())
    throw std::invalid_argument("the skeleton is not of this animation state's skeleton data");
  // Without this reset, partial weights would creep closer to the keyed pose on every call, and
  // bones no longer keyed would never return to setup.
  skeleton.SetBonesToSetupPose();
  auto& bones = skeleton.Bones();
  base_.resize(bones.size());
  for (const auto& slot : tracks_) {
    if (!slot) continue;
    const TrackEntry& entry = *slot;
    // Taken once per track before either entry writes, so both measure from the same pose. With a
    // base of 0, an old value of 10, a new one of 20, mix 0.25 and both alphas 1, the bone gets
    // 0.75 * 10 + 0.25 * 20 = 12.5.
    for (size_t b = 0; b < bones.size(); ++b) base_[b] = bones[b].Pose();
    float mix = 1;
    if (const auto& from = entry.mixing_from_) {
      // mixDuration is a public field and may be set to 0 during a mix; the test then gives the
      // new entry full weight instead of dividing by zero.
      mix = entry.mixDuration > 0 ? std::min(1.0f, entry.mixTime / entry.mixDuration) : 1;
      from->animation_->ApplyWeighted(skeleton, from->AnimationTime(), from->alpha * (1 - mix),
                                      base_, false);
    }
    entry.animation_->ApplyWeighted(skeleton, entry.AnimationTime(), entry.alpha * mix, base_,
                                    true);
  }
}

}  // namespace skeleton
