#pragma once
// A mixer bus of the audio stand-in, named by its path: "bus:/" is the master
// bus, "bus:/Music/Menu" a bus under "bus:/Music". An event is routed through
// the buses its path lies under: "event:/Music/Menu/theme" through
// "bus:/Music/Menu", "bus:/Music" and "bus:/". Nothing is heard on the
// desktop, so volume and mute are kept for the game; pausing a bus holds the
// timelines of the events routed through it.

#include <string>
#include <string_view>

#include "packages/audio_codes.h"

namespace packages {

class AudioBus {
 public:
  explicit AudioBus(std::string path) : path_(std::move(path)) {}

  // "bus:/" followed by a path with no empty part and no trailing "/".
  static bool IsBusPath(std::string_view path);

  const std::string& Path() const { return path_; }
  float Volume() const { return volume_; }
  // Throws std::invalid_argument when not a finite number of 0 or more.
  void SetVolume(float volume);
  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }

  // Stops every event routed through this bus.
  AudioResult StopAllEvents(StopMode mode) const;
  bool Routes(std::string_view event_path) const;

 private:
  std::string path_;
  float volume_ = 1;
  bool paused_ = false;
  bool mute_ = false;
};

}  // namespace packages
