// The audio source as settings: written, read back and copied with every
// setting; a copy starts silent whatever its original plays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/instantiate.h"
#include "tests/support/kind_settings.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

class AudioSettingsTest : public ::testing::Test {
 protected:
  // The filler captures this to reach pop_, so the cases must not outlive the fixture that
  // returned them.
  std::vector<testsupport::KindCase> Cases() {
    return {
        testsupport::CaseOf<AudioSource>("Engine.AudioSource", [this](AudioSource& s, const auto&) {
          s.SetEnabled(false);
          s.SetClip(pop_);
          s.SetVolume(0.5f);
          s.SetPitch(1.5f);
          s.mute = true;
          s.loop = true;
          s.playOnAwake = false;
        })};
  }

  testsupport::TempEngine engine_;
  // 44100 samples at 44100 Hz last one second, so the 0.25 s that the last test advances stays
  // well inside the clip.
  Ref<AudioClip> pop_ = std::make_shared<AudioClip>("Sounds/pop", 44100, 1, 44100);
};

TEST_F(AudioSettingsTest, WrittenAndReadBackWritesTheSameText) {
  for (const auto& c : Cases())
    testsupport::ExpectFileRoundTrip(*engine_, c, testsupport::AssetsNamed({pop_}));
}

TEST_F(AudioSettingsTest, CopiesKeepEverySetting) {
  for (const auto& c : Cases()) testsupport::ExpectCopyKeepsEverySetting(*engine_, c);
}

TEST_F(AudioSettingsTest, ACopyOfAPlayingSourceIsSilent) {
  auto original = engine_->CreateObject("Speaker")->AddComponent<AudioSource>();
  original->SetClip(pop_);
  original->Play();
  // Moves the original off the start; otherwise the copy's Time of 0 below would not show that the
  // position is left behind. The clip itself does carry over, as the same object.
  original->Advance(0.25);
  auto copy = engine::Instantiate(original->Owner(), nullptr)->GetComponent<AudioSource>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Clip(), pop_);
  EXPECT_FALSE(copy->IsPlaying());
  EXPECT_EQ(copy->Time(), 0);
}

}  // namespace
