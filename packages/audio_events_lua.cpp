#include "engine/component_kinds.h"
#include "packages/audio_codes.h"
#include "packages/audio_listener.h"
#include "packages/event_emitter.h"
#include "packages/registration.h"
#include "packages/runtime_manager.h"
#include "scripting/scripting.h"

namespace packages {

// Members that give a code and a value return both to Lua, in that order:
//   local result, bus = CS.AudioEvents.RuntimeManager.StudioSystem:getBus("bus:/")
void RegisterAudioEvents() {
  // Each enumerator is listed by hand, so one added to the C++ enum stays unknown to Lua until it
  // is added here too.
  scripting::RegisterEnum<AudioResult>("AudioEvents.Result",
                                       {{"Ok", AudioResult::Ok},
                                        {"NotFound", AudioResult::NotFound},
                                        {"InvalidHandle", AudioResult::InvalidHandle},
                                        {"InvalidParameter", AudioResult::InvalidParameter}});
  scripting::RegisterEnum<StopMode>(
      "AudioEvents.StopMode",
      {{"AllowFadeout", StopMode::AllowFadeout}, {"Immediate", StopMode::Immediate}});
  scripting::RegisterEnum<PlaybackState>("AudioEvents.PlaybackState",
                                         {{"Playing", PlaybackState::Playing},
                                          {"Stopping", PlaybackState::Stopping},
                                          {"Stopped", PlaybackState::Stopped}});
  // The argument only picks the overload; its value is ignored. The emitter's header owns this
  // name table, so new moments are added there.
  scripting::RegisterEnum<EmitterGameEvent>("AudioEvents.EmitterGameEvent",
                                            EnumNamesOf(EmitterGameEvent{}));

  scripting::RegisterHostType<AudioBus>("AudioEvents.Bus", [](auto& t) {
    // Given a getter and no setter, the path can be read but not assigned from Lua.
    t.Property("path", &AudioBus::Path);
    // Assigning a negative or non-finite volume throws from the setter, unlike an instance's
    // setVolume, which answers with a result code.
    t.Property("volume", &AudioBus::Volume, &AudioBus::SetVolume);
    t.Property("paused", &AudioBus::Paused, &AudioBus::SetPaused);
    t.Property("mute", &AudioBus::Mute, &AudioBus::SetMute);
    t.Method("stopAllEvents", &AudioBus::StopAllEvents).Named({"mode"});
  });

  scripting::RegisterHostType<EventInstance>("AudioEvents.EventInstance", [](auto& t) {
    t.Property("path", &EventInstance::Path);
    t.Method("isValid", &EventInstance::IsValid);
    t.Method("start", &EventInstance::Start);
    t.Method("stop", &EventInstance::Stop).Named({"mode"});
    // Releasing does not end playback: a released instance stays valid until it has stopped, so
    // scripts may release right after start.
    t.Method("release", &EventInstance::Release);
    t.Method("getPlaybackState", &EventInstance::GetPlaybackState);
    // The position is in milliseconds, though the instance keeps its timeline in seconds.
    t.Method("getTimelinePosition", &EventInstance::GetTimelinePosition);
    t.Method("setVolume", &EventInstance::SetVolume).Named({"volume"});
    t.Method("getVolume", &EventInstance::GetVolume);
    t.Method("setPaused", &EventInstance::SetPaused).Named({"paused"});
    t.Method("getPaused", &EventInstance::GetPaused);
    t.Method("setParameterByName", &EventInstance::SetParameterByName).Named({"name", "value"});
    // A name never set gives NotFound as the first result, so scripts should check the code before
    // using the value.
    t.Method("getParameterByName", &EventInstance::GetParameterByName).Named({"name"});
  });

  scripting::RegisterHostType<EventDescription>("AudioEvents.EventDescription", [](auto& t) {
    t.Property("path", &EventDescription::Path);
    t.Method("createInstance", &EventDescription::CreateInstance);
  });

  scripting::RegisterHostType<StudioSystem>("AudioEvents.StudioSystem", [](auto& t) {
    t.Method("getBus", &StudioSystem::GetBus).Named({"path"});
    t.Method("getEvent", &StudioSystem::GetEvent).Named({"path"});
    t.Method("update", &StudioSystem::Update);
  });

  scripting::RegisterStaticClass("AudioEvents.RuntimeManager", [](auto& t) {
    t.StaticMethod("PlayOneShot", &RuntimeManager::PlayOneShot).Named({"eventPath", "position"});
    t.StaticMethod("CreateInstance", &RuntimeManager::CreateInstance).Named({"eventPath"});
    // A property, so scripts write RuntimeManager.StudioSystem without parentheses and then call
    // its methods with a colon.
    t.StaticProperty("StudioSystem", &RuntimeManager::System);
    t.StaticMethod("GetBus", &RuntimeManager::GetBus).Named({"path"});
    t.StaticMethod("LoadBank", &RuntimeManager::LoadBank).Named({"bankName"});
    t.StaticMethod("UnloadBank", &RuntimeManager::UnloadBank).Named({"bankName"});
    t.StaticMethod("HasBankLoaded", &RuntimeManager::HasBankLoaded).Named({"bankName"});
    t.StaticProperty("ListenerCount", &RuntimeManager::ListenerCount);
    t.StaticProperty("OneShotCount", &RuntimeManager::OneShotCount);
  });

  scripting::RegisterHostType<EventEmitter>("AudioEvents.EventEmitter", [](auto& t) {
    // The template keyword is needed because t has a deduced type; without it the "<" would be
    // read as less-than.
    t.template Base<engine::Behaviour>();
    // These four are plain fields with no setter behind them: assigning one neither starts nor
    // stops anything by itself. The same four are listed in the emitter's scene settings.
    t.Field("EventReference", &EventEmitter::EventReference);
    t.Field("PlayEvent", &EventEmitter::PlayEvent);
    t.Field("StopEvent", &EventEmitter::StopEvent);
    t.Field("AllowFadeout", &EventEmitter::AllowFadeout);
    t.Method("Play", &EventEmitter::Play);
    t.Method("Stop", &EventEmitter::Stop);
    t.Method("IsPlaying", &EventEmitter::IsPlaying);
    t.Method("SetParameter", &EventEmitter::SetParameter).Named({"name", "value"});
    // Lets scripts raise the trigger, collision and mouse moments, which the desktop engine does
    // not raise itself.
    t.Method("HandleGameEvent", &EventEmitter::HandleGameEvent).Named({"gameEvent"});
  });
  // The component kind is a separate registration from the host type above and repeats its full
  // name; change both strings together.
  engine::AddComponentKind(engine::ComponentKindOf<EventEmitter>("AudioEvents.EventEmitter",
                                                                 engine::AddingByName::Allowed));

  scripting::RegisterHostType<AudioListener>("AudioEvents.Listener", [](auto& t) {
    t.template Base<engine::Behaviour>();
    // Marked nullable because an unset object is a normal state: distances are then measured from
    // the listener's own object.
    t.Field("attenuationObject", &AudioListener::attenuationObject, scripting::Nullable<1>);
  });
  engine::AddComponentKind(engine::ComponentKindOf<AudioListener>("AudioEvents.Listener",
                                                                  engine::AddingByName::Allowed));
}

}  // namespace packages
