// Audio events play silently with the engine clock: timelines, pauses,
// fade-outs, releases and the buses' routing.

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "packages/audio_bus.h"
#include "packages/event_emitter.h"
#include "packages/runtime_manager.h"
#include "tests/packages/packages_fixture.h"

namespace packagestest {
namespace {

using packages::AudioResult;
using packages::PlaybackState;
using packages::RuntimeManager;
using packages::StopMode;

class AudioEventsTest : public PackagesTest {
 protected:
  // RuntimeManager keeps its state in statics that outlive a test, so it is reset on both sides.
  // The base fixture's constructor has already run here, and its destructor runs after the one
  // below, so both resets happen while the engine exists.
  AudioEventsTest() { RuntimeManager::Reset(); }
  ~AudioEventsTest() override { RuntimeManager::Reset(); }

  // The engine returns a result code and a value as a pair; this drops the code and keeps the
  // position in milliseconds.
  static int64_t Position(packages::EventInstance& e) {
    return std::get<1>(e.GetTimelinePosition());
  }
  static PlaybackState State(packages::EventInstance& e) {
    return std::get<1>(e.GetPlaybackState());
  }
};

TEST_F(AudioEventsTest, TheTimelineFollowsTheClockAndHoldsWhilePaused) {
  auto music = RuntimeManager::CreateInstance("event:/Music/theme");
  auto bus = RuntimeManager::GetBus("bus:/Music");
  // The first frame sets the clock to 0, so the frames after Start can be counted exactly.
  Frames(1);
  EXPECT_EQ(music->Start(), AudioResult::Ok);
  // At 60 frames a second, 60 frames are 1000 ms, 30 are 500 ms and 6 are 100 ms. Every position
  // below is the sum of the frames in which nothing was paused.
  Frames(60);
  EXPECT_EQ(Position(*music), 1000);
  music->SetPaused(true);
  Frames(30);
  EXPECT_EQ(Position(*music), 1000);
  music->SetPaused(false);
  Frames(30);
  EXPECT_EQ(Position(*music), 1500);
  // A paused bus holds the events routed through it, and only those.
  auto ui = RuntimeManager::CreateInstance("event:/UI/loop");
  ui->Start();
  bus->SetPaused(true);
  Frames(30);
  EXPECT_EQ(Position(*music), 1500);
  EXPECT_EQ(Position(*ui), 500);
  bus->SetPaused(false);
  Frames(6);
  EXPECT_EQ(Position(*music), 1600);
  // Starting again starts from the beginning.
  music->Start();
  // Read without a frame in between: Start on a playing event rewinds it at once.
  EXPECT_EQ(Position(*music), 0);
}

TEST_F(AudioEventsTest, AFadeOutTakesItsTimeAndAnImmediateStopNone) {
  auto fading = RuntimeManager::CreateInstance("event:/A/fading");
  auto cut = RuntimeManager::CreateInstance("event:/A/cut");
  Frames(1);  // the first frame starts the clock at 0
  fading->Start();
  cut->Start();
  fading->Stop(StopMode::AllowFadeout);
  cut->Stop(StopMode::Immediate);
  // Both stops take effect without waiting for a frame; the difference is whether the event ends
  // there or first enters Stopping.
  EXPECT_EQ(State(*fading), PlaybackState::Stopping);
  EXPECT_EQ(State(*cut), PlaybackState::Stopped);
  Frames(11);  // 0.183 s of the 0.2 s fade
  EXPECT_EQ(State(*fading), PlaybackState::Stopping);
  // The twelfth frame brings the fade to 12/60 = 0.2 s, its full length.
  Frames(1);
  EXPECT_EQ(State(*fading), PlaybackState::Stopped);
}

TEST_F(AudioEventsTest, AReleasedInstanceLivesUntilItStops) {
  auto system = RuntimeManager::System();
  auto event = RuntimeManager::CreateInstance("event:/A/b");
  event->Start();
  EXPECT_EQ(event->Release(), AudioResult::Ok);
  // The update clears out instances that are both released and stopped. This one still plays, so
  // it has to stay.
  system->Update();
  EXPECT_TRUE(event->IsValid());
  EXPECT_EQ(system->Instances().size(), 1u);
  // Only a bus can stop it now.
  RuntimeManager::GetBus("bus:/")->StopAllEvents(StopMode::Immediate);
  // The handle turns invalid as soon as the event stops, before any update. From then on calls
  // report InvalidHandle instead of throwing. The system's own list is emptied by the next Update.
  EXPECT_FALSE(event->IsValid());
  EXPECT_EQ(event->Start(), AudioResult::InvalidHandle);
  EXPECT_EQ(event->SetVolume(1), AudioResult::InvalidHandle);
  EXPECT_EQ(std::get<0>(event->GetPlaybackState()), AudioResult::InvalidHandle);
  system->Update();
  EXPECT_TRUE(system->Instances().empty());
}

TEST_F(AudioEventsTest, BusesRouteTheEventsBelowTheirPath) {
  const struct {
    const char* bus;
    const char* event;
    bool routes;
  } cases[] = {
      {"bus:/", "event:/theme", true},
      {"bus:/", "event:/Music/theme", true},
      {"bus:/Music", "event:/Music/theme", true},
      {"bus:/Music", "event:/Musical/theme", false},
      {"bus:/Music", "event:/Music", false},
      {"bus:/Music/Menu", "event:/Music/theme", false},
      {"bus:/Music", "bus:/Music/theme", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(packages::AudioBus(c.bus).Routes(c.event), c.routes) << c.bus << " " << c.event;
}

TEST_F(AudioEventsTest, MalformedPathsFindNothing) {
  auto system = RuntimeManager::System();
  // Besides a wrong prefix, an empty segment makes a path malformed, whether doubled ("bus:/a//b")
  // or trailing ("bus:/a/"). The one exception is "bus:/", the root bus, accepted below.
  for (const char* path : {"", "bus:", "bus://", "bus:/a/", "bus:/a//b", "Music", "event:/a"})
    EXPECT_EQ(std::get<0>(system->GetBus(path)), AudioResult::NotFound) << path;
  EXPECT_EQ(std::get<0>(system->GetBus("bus:/")), AudioResult::Ok);
  for (const char* path : {"", "event:/", "event:/a/", "event://a", "bus:/a"}) {
    EXPECT_EQ(std::get<0>(system->GetEvent(path)), AudioResult::NotFound) << path;
    // The system reports a bad path as a result code, but RuntimeManager turns it into an
    // exception.
    EXPECT_THROW(RuntimeManager::CreateInstance(path), std::invalid_argument) << path;
    EXPECT_THROW(RuntimeManager::PlayOneShot(path, {}), std::invalid_argument) << path;
  }
  // A one-shot that threw must not be left behind in the count.
  EXPECT_EQ(RuntimeManager::OneShotCount(), 0);
}

TEST_F(AudioEventsTest, AnEmitterPlaysOnItsMomentsWithItsParameters) {
  auto object = engine_->CreateObject("speaker");
  auto emitter = object->AddComponent<packages::EventEmitter>();
  emitter->EventReference = "event:/Ambience/wind";
  emitter->PlayEvent = packages::EmitterGameEvent::ObjectStart;
  emitter->StopEvent = packages::EmitterGameEvent::ObjectDestroy;
  // Set before any instance exists: the emitter remembers the value and hands it to the instance
  // it creates when it starts to play.
  emitter->SetParameter("gust", 2);
  // Adding the component plays nothing. The start moment comes with the first frame, which leaves
  // time to set the fields above.
  EXPECT_FALSE(emitter->IsPlaying());
  Frames(1);
  ASSERT_TRUE(emitter->IsPlaying());
  // Kept by the test so that the state of the event can still be read after its emitter is
  // destroyed.
  auto instance = emitter->Instance();
  EXPECT_EQ(std::get<1>(instance->GetParameterByName("gust")), 2.0f);
  engine_->Destroy(*object);
  EXPECT_EQ(State(*instance), PlaybackState::Stopping);  // fading out, released
  EXPECT_TRUE(instance->Released());
  // The event fades out as a released instance and is not counted as a one-shot.
  EXPECT_EQ(RuntimeManager::OneShotCount(), 0);
}

}  // namespace
}  // namespace packagestest
