/*
 * Keeps time for sounds without playing any. Each frame OnFrame hands the clock's delta to
 * Advance, which moves the clip's position forward and counts down the seconds left of each
 * one-shot. Clip and one-shots share the pitch and the pause, and Stop ends both.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/scene_object.h"

namespace engine {

void AudioSource::SetClip(Ref<AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) throw std::invalid_argument("an audio source's volume must be a number");
  volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) {
  if (std::isnan(pitch)) throw std::invalid_argument("an audio source's pitch must be a number");
  pitch_ = std::clamp(pitch, 0.f, 3.f);
}

void AudioSource::Play() {
  // Set even without a usable clip, so any earlier Play call keeps playOnAwake from starting the
  // source.
  played_ = true;
  if (!clip_ || clip_->IsDestroyed()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  one_shots_left_.clear();
}

void AudioSource::Pause() {
  // An idle source does not become paused, so a one-shot started later is not held back.
  if (IsPlaying()) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volume_scale) {
  if (!clip) throw std::invalid_argument("PlayOneShot needs a clip");
  if (!(volume_scale >= 0))
    throw std::invalid_argument("a one-shot volume scale must be 0 or more");
  // Only the remaining seconds are kept, not the clip.
  if (clip->Length() > 0) one_shots_left_.push_back(clip->Length());
}

bool AudioSource::IsPlaying() const {
  return !paused_ && (playing_ || !one_shots_left_.empty());
}

void AudioSource::SetTime(double seconds) {
  if (std::isnan(seconds)) throw std::invalid_argument("an audio source's time must be a number");
  time_ = clip_ ? std::clamp(seconds, 0.0, clip_->Length()) : 0.0;
}

int AudioSource::TimeSamples() const {
  if (!clip_) return 0;
  return std::min(static_cast<int>(time_ * clip_->Frequency()), clip_->Samples());
}

void AudioSource::Advance(double seconds) {
  // The negated comparison also turns away NaN.
  if (paused_ || !(seconds > 0)) return;
  const double played = seconds * pitch_;
  for (double& left : one_shots_left_) left -= played;
  std::erase_if(one_shots_left_, [](double left) { return left <= 0; });
  if (!playing_) return;
  // Not null here: Play sets playing_ only with a clip, and SetClip stops before swapping it.
  const double length = clip_->Length();
  time_ += played;
  if (time_ < length) return;
  // With length 2, position 1.9 and 0.3 played, time_ reaches 2.2 and a loop resumes at about 0.2.
  // A clip of length 0, such as a destroyed one, stops even when looping.
  if (loop && length > 0) {
    time_ = Repeat(time_, length);
  } else {
    playing_ = false;
    time_ = 0;
  }
}

void AudioSource::OnBeforeFirstFrame() {
  if (playOnAwake && !played_) Play();
}

void AudioSource::OnFrame() {
  Advance(Owner().OwningEngine().Clock().delta);
}

}  // namespace engine
