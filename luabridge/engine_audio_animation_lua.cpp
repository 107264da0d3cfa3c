/*
 * Exposes animators, their state records, audio clips and audio sources to Lua under the Engine
 * names. The one public function runs two helpers, and each helper gives the scripting layer a
 * type name plus a lambda that fills in the members. Member pointers lead straight to the engine
 * type, while lambdas stand where trailing arguments may be left out or where the call has to
 * reach another object, such as the animator's parameter set. Nothing is stored here, so the state
 * a script changes lives in the engine objects.
 */
#include "luabridge/engine_lua.h"

#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

// The state record is bound with read-only fields, so a script can inspect a state through it but
// not alter the animator that way.
void RegisterAnimator() {
  using engine::AnimationStateInfo;
  scripting::RegisterValueType<AnimationStateInfo>("Engine.AnimatorStateInfo", [](auto& t) {
    t.ReadOnlyField("length", &AnimationStateInfo::length);
    t.ReadOnlyField("speed", &AnimationStateInfo::speed);
    t.ReadOnlyField("normalizedTime", &AnimationStateInfo::normalizedTime);
    t.ReadOnlyField("nameHash", &AnimationStateInfo::nameHash);
    t.Method("IsName",
             [](const AnimationStateInfo& i, const std::string& name) { return i.IsName(name); });
  });

  using engine::Animator;
  RegisterComponentType<Animator>("Engine.Animator", LuaAdding::Allowed, [](auto& t) {
    // The type of t depends on the generic lambda's parameter, so the word template is required
    // for the angle brackets to be read as template arguments.
    t.template Base<engine::Behaviour>();
    t.StaticMethod("StringToHash",
                   [](const std::string& name) { return engine::StateNameHash(name); });
    t.Method("AddLayer", &Animator::AddLayer);
    t.Property("layerCount", &Animator::LayerCount);
    t.Method("GetLayerName", &Animator::LayerName);
    // AddState(layer, name, length[, speed[, next]]).
    t.Method("AddState", [](Animator& a, int layer, std::string name, float length,
                            std::optional<float> speed, std::optional<std::string> next) {
      // AddState(0, "Run", 2) reaches the engine with speed 1. The strings arrive by value, so
      // name can be moved into the state.
      a.AddState(layer, {std::move(name), length, speed.value_or(1.f), next.value_or("")});
    });
    t.Method("Play", [](Animator& a, const std::string& state, std::optional<int> layer,
                        std::optional<float> normalized_time) {
      // Play("Run") becomes Play("Run", -1, 0) and Play("Run", 1) becomes Play("Run", 1, 0).
      a.Play(state, layer.value_or(-1), normalized_time.value_or(0.f));
    });
    // Nil before the layer has entered a state.
    t.Method("GetCurrentAnimatorStateInfo", &Animator::CurrentStateInfo);
    t.Method("GetCurrentStateName", &Animator::CurrentStateName);
    t.Property("speed", &Animator::Speed, &Animator::SetSpeed);
    // Parameters belong to the set returned by Parameters(), not to the animator, so a member
    // pointer of Animator cannot name them and the accessors below forward through lambdas.
    t.Method("SetFloat",
             [](Animator& a, const std::string& n, float v) { a.Parameters().SetFloat(n, v); });
    t.Method("GetFloat",
             [](const Animator& a, const std::string& n) { return a.Parameters().GetFloat(n); });
    t.Method("SetInteger",
             [](Animator& a, const std::string& n, int v) { a.Parameters().SetInteger(n, v); });
    t.Method("GetInteger",
             [](const Animator& a, const std::string& n) { return a.Parameters().GetInteger(n); });
    t.Method("SetBool",
             [](Animator& a, const std::string& n, bool v) { a.Parameters().SetBool(n, v); });
    t.Method("GetBool",
             [](const Animator& a, const std::string& n) { return a.Parameters().GetBool(n); });
    t.Method("SetTrigger", [](Animator& a, const std::string& n) { a.Parameters().SetTrigger(n); });
    t.Method("ResetTrigger",
             [](Animator& a, const std::string& n) { a.Parameters().ResetTrigger(n); });
    t.Method("GetTrigger",
             [](const Animator& a, const std::string& n) { return a.Parameters().GetTrigger(n); });
  });
}

void RegisterAudio() {
  using engine::AudioClip;
  scripting::RegisterHostType<AudioClip>("Engine.AudioClip", [](auto& t) {
    t.template Base<engine::Object>();
    // The last argument (streamed or not) makes no difference to a silent clip.
    t.StaticMethod("Create", [](const std::string& name, int samples, int channels, int frequency,
                                std::optional<bool> /*stream*/) {
      // The clip is created under shared ownership and lives as long as something still holds a
      // shared pointer to it.
      return std::make_shared<AudioClip>(name, samples, channels, frequency);
    });
    t.Property("length", &AudioClip::Length);
    t.Property("samples", &AudioClip::Samples);
    t.Property("channels", &AudioClip::Channels);
    t.Property("frequency", &AudioClip::Frequency);
  });

  using engine::AudioSource;
  RegisterComponentType<AudioSource>("Engine.AudioSource", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    // Nullable<1> marks the assigned value, counted without the source itself, as one that may be
    // nil, so a script can take the clip away.
    t.Property("clip", &AudioSource::Clip, &AudioSource::SetClip, scripting::Nullable<1>);
    t.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
    t.Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
    t.Field("mute", &AudioSource::mute);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Property("time", &AudioSource::Time, &AudioSource::SetTime);
    // Only a getter is bound, so a script moves the play position through time.
    t.Property("timeSamples", &AudioSource::TimeSamples);
    t.Property("isPlaying", &AudioSource::IsPlaying);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
    t.Method("PlayOneShot", [](AudioSource& s, const engine::Ref<AudioClip>& clip,
                               std::optional<float> volume_scale) {
      // PlayOneShot(clip) passes a volume scale of 1.
      s.PlayOneShot(clip, volume_scale.value_or(1.f));
    });
  });
}

}  // namespace

void RegisterEngineAudioAnimationLuaTypes() {
  RegisterAnimator();
  RegisterAudio();
}

}  // namespace luabridge
