#pragma once
// An animator: named states on layers, each layer playing one state at a time
// on the engine clock. Layer 0 exists from the start; the first state added to
// a layer is its default state, which the layer enters in its first frame.
//
// In its frame moment the animator handles each layer in turn:
//  - a state asked for with Play since the last frame: the playing state is
//    left (OnStateExit) and the asked-for state entered (OnStateEnter) at the
//    asked-for normalized time; nothing advances that frame;
//  - otherwise, with no state playing yet, the default state is entered;
//  - otherwise the playing state's time advances by the clock's delta times
//    its speed and the animator's speed; a state with a next state that has now played through (its
//    normalized time reached 1) is left and the next state entered at 0;
//    any other state gets OnStateUpdate.
// So a state's behaviours see enter, updates and exit on the virtual clock
// exactly as frames go by. An error in a state behaviour is logged and the
// animator goes on with the rest.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator_parameters.h"
#include "engine/animation/state_behaviour.h"
#include "engine/component.h"
#include "engine/settings_fields.h"

namespace engine {

struct AnimatorStateSettings {
  std::string name;
  float length = 0;  // seconds, 0 or more
  float speed = 1;   // finite; 0 holds the state, below 0 plays it backwards
  std::string next;  // the state that follows once this one has played through; empty: none

  template <class V>
  static void Settings(V& v) {
    v("name", &AnimatorStateSettings::name);
    v("length", &AnimatorStateSettings::length);
    v("speed", &AnimatorStateSettings::speed);
    v("next", &AnimatorStateSettings::next);
  }
};

struct AnimatorLayerSettings {
  std::string name;
  std::vector<AnimatorStateSettings> states;  // the first is the default state

  template <class V>
  static void Settings(V& v) {
    v("name", &AnimatorLayerSettings::name);
    v("states", &AnimatorLayerSettings::states);
  }
};

// Its settings are its layers with their states, its speed and its
// parameters; state behaviours are code, not settings, and a copy has none.
class Animator : public Behaviour {
  M3_SCENE_SETTINGS(Animator)

 public:
  template <class V>
  static void Settings(V& v) {
    v("speed", &Animator::Speed, &Animator::SetSpeed);
    v("layers", &Animator::Layers, &Animator::SetLayers);
    v(
        "parameters", [](const Animator& a) { return a.Parameters().All(); },
        [](Animator& a, const std::vector<AnimatorParameters::Parameter>& p) {
          a.Parameters().SetAll(p);
        });
  }

  // Layer 0 is "Base Layer". Returns the new layer's index.
  int AddLayer(std::string name);
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const std::string& LayerName(int layer) const;

  // Throws std::invalid_argument for an unknown layer, a name already used
  // on the layer, a length below 0 or not finite, or a speed not finite.
  // The next state is looked up when it is due.
  void AddState(int layer, AnimatorStateSettings settings);

  // Every layer with its states, in order.
  std::vector<AnimatorLayerSettings> Layers() const;
  // Replaces every layer (no state playing, no state behaviours). Throws
  // std::invalid_argument, keeping the layers it had, for an empty list or a
  // state AddState would refuse.
  void SetLayers(const std::vector<AnimatorLayerSettings>& layers);
  // Throws std::invalid_argument for an unknown layer or state, or a null behaviour.
  void AddStateBehaviour(int layer, const std::string& state,
                         std::shared_ptr<StateBehaviour> behaviour);

  // Asks for the state on the layer (-1: the first layer that has it),
  // starting at the normalized time; the switch happens in the animator's
  // next frame moment. Throws std::invalid_argument when no such layer or
  // state exists or the time is not finite.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);

  // The state playing on the layer; nullopt before the layer has entered one.
  std::optional<AnimationStateInfo> CurrentStateInfo(int layer) const;
  // The name of the state playing on the layer; empty when none.
  std::string CurrentStateName(int layer) const;

  // Scales every layer's time; 0 holds the animator. Throws
  // std::invalid_argument for a speed that is not finite.
  float Speed() const { return speed_; }
  void SetSpeed(float speed);

  AnimatorParameters& Parameters() { return parameters_; }
  const AnimatorParameters& Parameters() const { return parameters_; }

 protected:
  void OnFrame() override;

 private:
  struct State {
    AnimatorStateSettings settings;
    int32_t name_hash = 0;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
  };
  struct Layer {
    std::string name;
    std::vector<State> states;
    int current = -1;    // index into states; -1: none yet
    double played = 0;   // seconds of the current state's own time
    int requested = -1;  // state asked for by Play
    float requested_time = 0;
  };
  enum class Moment { Enter, Update, Exit };

  Layer& LayerAt(int layer);
  const Layer& LayerAt(int layer) const;
  static int StateIndex(const Layer& layer, const std::string& name);
  static void AddStateTo(Layer& layer, AnimatorStateSettings settings);
  static AnimationStateInfo InfoOf(const Layer& layer);
  void Enter(int layer_index, int state, float normalized_time);
  // Tells the current state's behaviours; false when the animator was
  // destroyed meanwhile.
  bool Notify(int layer_index, Moment moment);
  void StepLayer(int layer_index, double delta);

  std::vector<Layer> layers_{Layer{"Base Layer", {}, -1, 0, -1, 0}};
  float speed_ = 1;
  AnimatorParameters parameters_;
};

}  // namespace engine
