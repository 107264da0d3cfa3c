#pragma once
// Plays audio clips on a scene object, silently: the headless engine has no
// audio output. What it does keep is the play state and the play position,
// which advances with the engine clock (times the pitch) and, unless the
// source loops, ends at the clip's length, when the source stops and its time
// goes back to 0. One-shot plays run alongside and count as playing.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/settings_fields.h"

namespace engine {

// The clip is an asset a scene file names; files find clips only through a
// loader added for them (engine/scene_data/scene_assets.h). The play state
// and position are not settings: a copy starts silent.
class AudioSource : public Behaviour {
  M3_SCENE_SETTINGS(AudioSource)

 public:
  template <class V>
  static void Settings(V& v) {
    v("clip", &AudioSource::clip_);
    v("volume", &AudioSource::Volume, &AudioSource::SetVolume);
    v("pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
    v("mute", &AudioSource::mute);
    v("loop", &AudioSource::loop);
    v("playOnAwake", &AudioSource::playOnAwake);
  }

  const Ref<AudioClip>& Clip() const { return clip_; }
  // A new clip stops what the source plays.
  void SetClip(Ref<AudioClip> clip);

  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays the clip in the source's first frame

  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1; NaN is refused
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to 0..3 (0 holds the time); NaN is refused

  // From the clip's start; nothing without a clip.
  void Play();
  void Stop();  // also ends one-shot plays
  void Pause();
  void UnPause();
  // The clip once, beside whatever the source plays; volume_scale only checked
  // (0 or more). Throws std::invalid_argument for a null clip.
  void PlayOneShot(const Ref<AudioClip>& clip, float volume_scale = 1);

  // Playing and not paused, or a one-shot play still running.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the clip.
  double Time() const { return time_; }
  // Clamped to the clip's length; 0 without a clip.
  void SetTime(double seconds);
  // The time in samples of the clip.
  int TimeSamples() const;

  // Moves the play position on by seconds of the engine clock.
  void Advance(double seconds);

 protected:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

 private:
  Ref<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  bool played_ = false;
  double time_ = 0;
  std::vector<double> one_shots_left_;  // seconds of clip still to play
};

}  // namespace engine
