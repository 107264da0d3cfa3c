#pragma once
// Plays animations on tracks. Each track has a current entry, at most one
// entry it is mixing from, and a queue of entries to play next.
//
// Apply poses the skeleton: bones go back to the setup pose, then the tracks
// apply in index order, each over the pose the lower tracks left (track 0
// over the setup pose). While an entry mixes in, over mixDuration seconds,
// the entry it replaces keeps playing: with mix = mixTime / mixDuration the
// two blend as (1 - mix) of the old and mix of the new, and a bone only the
// old one keys eases back to the pose below. An entry's alpha scales both.
// Slots are not reset: attachment keys of the current entries switch them,
// those of an entry being mixed out no longer do.
//
// Update advances every entry by its own timeScale times the state's. A
// queued entry becomes current once the entry before it has played for the
// queued entry's delay, carrying the time past that point over. A non-looping
// entry that has played through holds its last pose until something replaces it.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/animation.h"
#include "skeleton/skeleton_data.h"

namespace skeleton {

class Skeleton;

// Mix durations between pairs of animations of one skeleton data.
class AnimationStateData {
 public:
  // Throws std::invalid_argument for null data.
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data);

  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
  float defaultMix = 0;  // seconds, for pairs without a mix of their own

  // Throws std::invalid_argument for an unknown animation or a negative duration.
  void SetMix(const std::string& from, const std::string& to, float duration);
  void SetMix(const Animation* from, const Animation* to, float duration);
  float GetMix(const Animation* from, const Animation* to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

class TrackEntry {
 public:
  TrackEntry(std::shared_ptr<const Animation> animation, int track_index, bool loop);

  const std::shared_ptr<const Animation>& GetAnimation() const { return animation_; }
  int TrackIndex() const { return track_index_; }

  bool loop;
  float delay = 0;      // while queued: seconds of the previous entry before this one starts
  float trackTime = 0;  // seconds played
  float timeScale = 1;
  float alpha = 1;
  float mixDuration = 0;
  float mixTime = 0;  // seconds since the mix began

  // Where in its animation the entry stands (AnimationTimeAt).
  float AnimationTime() const;
  // Played through at least once.
  bool IsComplete() const;

  // Null when not mixing / nothing queued after it.
  const std::shared_ptr<TrackEntry>& MixingFrom() const { return mixing_from_; }
  const std::shared_ptr<TrackEntry>& Next() const { return next_; }

 private:
  friend class AnimationState;
  std::shared_ptr<const Animation> animation_;
  int track_index_;
  std::shared_ptr<TrackEntry> mixing_from_;
  std::shared_ptr<TrackEntry> next_;
};

class AnimationState {
 public:
  // Tracks count from 0; SetAnimation and AddAnimation refuse indexes from
  // this one on, so a bad index cannot make the state allocate without bound.
  static constexpr int kTrackLimit = 64;

  // Throws std::invalid_argument for null data.
  explicit AnimationState(std::shared_ptr<AnimationStateData> data);

  const std::shared_ptr<AnimationStateData>& Data() const { return data_; }
  float timeScale = 1;

  // Plays the animation on the track now, dropping the track's queue; the
  // entry that was current mixes out over the pair's mix duration (with none,
  // the change is immediate). Throws std::invalid_argument for an unknown
  // animation or a track outside 0..kTrackLimit-1.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& animation, bool loop);
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::shared_ptr<const Animation> animation,
                                           bool loop);
  // Queues the animation after the track's last entry. A delay above 0 counts
  // from the start of that entry; 0 or less means when it has played its
  // animation through once, less the new entry's mix duration, plus delay.
  // On an empty track the entry starts at once and the delay is unused.
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& animation, bool loop,
                                           float delay);
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::shared_ptr<const Animation> animation,
                                           bool loop, float delay);

  // Null for an empty track or one that does not exist.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  // The track (or every track) stops; bones keep the pose last applied.
  void ClearTrack(int track);
  void ClearTracks();

  void Update(float delta);
  // Poses the skeleton's bones and slots; the skeleton must be of the state's data.
  // Throws std::invalid_argument otherwise.
  void Apply(Skeleton& skeleton);

 private:
  std::shared_ptr<const Animation> Named(const std::string& animation) const;
  std::shared_ptr<TrackEntry>& Track(int track);
  static void UpdateEntry(TrackEntry& entry, float delta);

  std::shared_ptr<AnimationStateData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<BonePose> base_;  // the pose below the track being applied
};

}  // namespace skeleton
