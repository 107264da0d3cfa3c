#pragma once
// A sound's format and length. The headless engine has no audio output, so a
// clip holds no samples: it is the length and format that audio sources time
// their playing by.

#include <string>

#include "engine/object.h"

namespace engine {

class AudioClip : public Object {
 public:
  // Throws std::invalid_argument for samples below 0, channels below 1 or a
  // frequency below 1 (samples per second, per channel).
  AudioClip(std::string name, int samples, int channels, int frequency);

  int Samples() const { return samples_; }  // per channel
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  // Seconds.
  double Length() const { return static_cast<double>(samples_) / frequency_; }

 private:
  // Destroyed: no samples, so no length; a source playing it stops.
  void ReleaseContents() override { samples_ = 0; }

  int samples_;
  int channels_;
  int frequency_;
};

}  // namespace engine
