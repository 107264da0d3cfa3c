/*
 * Refuses sizes the rest of the class cannot work with: a frequency of at least 1 keeps the
 * division in Length() defined, while 0 samples is a valid, empty clip.
 */
#include "engine/audio/audio_clip.h"

#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : samples_(samples), channels_(channels), frequency_(frequency) {
  if (samples < 0) throw std::invalid_argument("an audio clip cannot have fewer than 0 samples");
  if (channels < 1) throw std::invalid_argument("an audio clip needs at least one channel");
  if (frequency < 1) throw std::invalid_argument("an audio clip needs a frequency of 1 Hz or more");
  SetName(std::move(name));
}

}  // namespace engine
