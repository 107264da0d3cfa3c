#pragma once
// One playing copy of an audio event. The desktop has no sound and an event
// there has no content, so an instance plays silently until it is stopped:
// it keeps its state, volume, pause flag and parameters, and its timeline
// position advances with the engine clock while it plays, unpaused, on
// unpaused buses. A released instance stays valid until it has stopped.
//
// Results of the get members cross to Lua as two results: the code and the
// value (`local result, state = instance:getPlaybackState()`).

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "packages/audio_codes.h"

namespace packages {

class EventInstance {
 public:
  explicit EventInstance(std::string path);

  const std::string& Path() const { return path_; }
  bool IsValid() const;

  AudioResult Start();
  AudioResult Stop(StopMode mode);
  AudioResult Release();
  std::tuple<AudioResult, PlaybackState> GetPlaybackState();
  // Milliseconds since the last Start.
  std::tuple<AudioResult, int64_t> GetTimelinePosition();
  AudioResult SetVolume(float volume);
  std::tuple<AudioResult, float> GetVolume() const;
  AudioResult SetPaused(bool paused);
  std::tuple<AudioResult, bool> GetPaused() const;
  // Any name is taken: there is no event content to list the parameters.
  AudioResult SetParameterByName(const std::string& name, float value);
  // NotFound for a parameter never set.
  std::tuple<AudioResult, float> GetParameterByName(const std::string& name) const;

  // Moves the timeline to the engine clock's time (see above).
  void Settle();
  bool Released() const { return released_; }

 private:
  std::string path_;
  PlaybackState state_ = PlaybackState::Stopped;
  double position_ = 0;      // seconds of timeline
  double settled_at_ = 0;    // engine clock time of the last Settle
  double fade_ends_at_ = 0;  // timeline position where a fade-out ends
  float volume_ = 1;
  bool paused_ = false;
  bool released_ = false;
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace packages
