/*
 * Checks how an audio source moves through its clip while a virtual clock steps in fixed frames.
 * Source() makes a speaker holding the shared clip, Frames() steps the engine, and the tests read
 * the position and playing state between steps. Tests that measure a position run one frame before
 * Play, so the clock's first frame is out of the way. The clip's own length rule is tested at the
 * end without an engine.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Frames are 0.1 s long; the clip lasts 0.45 s.
class AudioSourceTest : public enginetest::EngineTest {
 protected:
  std::shared_ptr<AudioSource> Source(bool play_on_awake = false) {
    auto source = engine_->CreateObject("speaker")->AddComponent<AudioSource>();
    // Set before any frame has run: a source with this on is found playing after the first frame,
    // without a call to Play.
    source->playOnAwake = play_on_awake;
    source->SetClip(clip_);
    return source;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
  }
  // 4500 samples at 10000 Hz last 0.45 s. The end falls between two frames, at 0.4 and 0.5 s, so
  // rounding cannot decide which frame stops the clip.
  std::shared_ptr<AudioClip> clip_ = std::make_shared<AudioClip>("beep", 4500, 1, 10000);
};

TEST_F(AudioSourceTest, TimeFollowsTheClockAndEndsAtTheClipsLength) {
  auto source = Source();
  Frames(1);  // the clock's first frame
  source->Play();
  Frames(2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.2, 1e-9);
  EXPECT_EQ(source->TimeSamples(), 2000);
  Frames(2);
  EXPECT_NEAR(source->Time(), 0.4, 1e-9);
  // The fifth frame would reach 0.5 s, past the 0.45 s length, so the source stops and rewinds to
  // 0.
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  Frames(3);
  EXPECT_EQ(source->Time(), 0);
}

// A destroyed clip is released to no samples: a source playing it stops at
// its next frame, even looping, and does not start it again.
TEST_F(AudioSourceTest, ADestroyedClipStopsItsSourceAndPlaysNoMore) {
  auto source = Source();
  source->loop = true;
  Frames(1);
  source->Play();
  Frames(1);
  ASSERT_TRUE(source->IsPlaying());
  engine_->Destroy(*clip_);
  EXPECT_TRUE(clip_->IsReleased());
  EXPECT_EQ(clip_->Length(), 0);
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, ALoopWrapsAndPitchScalesTime) {
  auto source = Source();
  source->loop = true;
  source->SetPitch(2);
  Frames(1);
  source->Play();
  // Three frames of 0.1 s at pitch 2 give 0.6 s; less one length of 0.45 s, the position is 0.15
  // s.
  Frames(3);  // 0.6 s of clip
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.15, 1e-9);
  // Pitch is clamped, not refused: 9 becomes 3 and -1 becomes 0. NaN has no place in the range and
  // throws.
  source->SetPitch(9);
  EXPECT_EQ(source->Pitch(), 3);
  source->SetPitch(-1);
  Frames(2);
  EXPECT_NEAR(source->Time(), 0.15, 1e-9);  // pitch 0 holds
  EXPECT_THROW(source->SetPitch(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST_F(AudioSourceTest, PauseHoldsAndStopRewinds) {
  auto source = Source();
  Frames(1);
  source->Play();
  Frames(2);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  Frames(5);
  EXPECT_NEAR(source->Time(), 0.2, 1e-9);
  source->UnPause();
  Frames(1);
  EXPECT_NEAR(source->Time(), 0.3, 1e-9);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  // Past the end, so the position is held to the clip's length of 0.45 s.
  source->SetTime(7);
  EXPECT_NEAR(source->Time(), 0.45, 1e-9);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndOneShots) {
  auto awake = Source(/*play_on_awake=*/true);
  auto bare = engine_->CreateObject("silent")->AddComponent<AudioSource>();
  Frames(1);
  EXPECT_TRUE(awake->IsPlaying());
  EXPECT_FALSE(bare->IsPlaying());  // no clip: nothing to play
  bare->Play();
  EXPECT_FALSE(bare->IsPlaying());
  bare->PlayOneShot(clip_);
  EXPECT_TRUE(bare->IsPlaying());
  EXPECT_EQ(bare->Clip(), nullptr);
  // Four frames are 0.4 s of the 0.45 s one-shot; the fifth ends it.
  Frames(4);
  EXPECT_TRUE(bare->IsPlaying());
  Frames(1);
  EXPECT_FALSE(bare->IsPlaying());
  EXPECT_THROW(bare->PlayOneShot(nullptr), std::invalid_argument);
  EXPECT_THROW(bare->PlayOneShot(clip_, -1), std::invalid_argument);
}

TEST(AudioClipTest, LengthComesFromSamplesAndFrequency) {
  // 22050 / 44100 is 0.5 s although there are two channels: samples are counted per channel.
  EXPECT_DOUBLE_EQ(AudioClip("a", 22050, 2, 44100).Length(), 0.5);
  EXPECT_DOUBLE_EQ(AudioClip("empty", 0, 1, 8000).Length(), 0);
  EXPECT_THROW(AudioClip("a", -1, 1, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip("a", 1, 0, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip("a", 1, 1, 0), std::invalid_argument);
}

}  // namespace
