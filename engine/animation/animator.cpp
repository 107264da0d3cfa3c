/*
 * Steps named states on layers from frame to frame and tells their behaviours about it. OnFrame
 * hands each layer to StepLayer, which uses Enter to set the current state and Notify to call the
 * behaviours; Play only leaves a request on the layer for a later step. Behaviours run in the
 * middle of a step and can call back into the animator, so layers_ may change during any Notify.
 * References into it must not be used after that call, and a false result means the step has to
 * stop.
 */
#include "engine/animation/animator.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

// FNV-1a over the name's bytes. The arithmetic is unsigned so that it wraps by definition, and the
// final cast keeps the bits, so hashes can be negative: "a" gives -468965076.
int32_t StateNameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

int Animator::AddLayer(std::string name) {
  Layer layer;
  layer.name = std::move(name);
  layers_.push_back(std::move(layer));
  return LayerCount() - 1;
}

Animator::Layer& Animator::LayerAt(int layer) {
  // Reuses the const overload's range check. Casting const away is sound because this overload
  // runs only on a non-const animator.
  return const_cast<Layer&>(std::as_const(*this).LayerAt(layer));
}

const Animator::Layer& Animator::LayerAt(int layer) const {
  if (layer < 0 || layer >= LayerCount())
    throw std::invalid_argument("the animator has no layer " + std::to_string(layer));
  return layers_[static_cast<size_t>(layer)];
}

const std::string& Animator::LayerName(int layer) const {
  return LayerAt(layer).name;
}

// Returns the first match, which is the only one since AddStateTo refuses a second state of the
// same name; -1 means none.
int Animator::StateIndex(const Layer& layer, const std::string& name) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].settings.name == name) return static_cast<int>(i);
  return -1;
}

void Animator::AddState(int layer, AnimatorStateSettings settings) {
  AddStateTo(LayerAt(layer), std::move(settings));
}

// Static and given the layer itself, so SetLayers can fill layers that are not yet part of the
// animator. Every check comes before the push, so a throw leaves the layer as it was.
void Animator::AddStateTo(Layer& l, AnimatorStateSettings settings) {
  if (StateIndex(l, settings.name) >= 0)
    throw std::invalid_argument("the animator's layer \"" + l.name + "\" already has a state \"" +
                                settings.name + "\"");
  // NaN compares false with 0, so the finite check is needed besides the sign check.
  if (!std::isfinite(settings.length) || settings.length < 0)
    throw std::invalid_argument("a state's length must be 0 or more seconds");
  if (!std::isfinite(settings.speed)) throw std::invalid_argument("a state's speed must be finite");
  State state;
  // The hash must be taken before the next line moves the name away.
  state.name_hash = StateNameHash(settings.name);
  state.settings = std::move(settings);
  l.states.push_back(std::move(state));
}

std::vector<AnimatorLayerSettings> Animator::Layers() const {
  std::vector<AnimatorLayerSettings> out;
  for (const Layer& layer : layers_) {
    AnimatorLayerSettings& l = out.emplace_back();
    l.name = layer.name;
    for (const State& state : layer.states) l.states.push_back(state.settings);
  }
  return out;
}

void Animator::SetLayers(const std::vector<AnimatorLayerSettings>& layers) {
  if (layers.empty()) throw std::invalid_argument("an animator needs at least one layer");
  // The new layers are built aside and swapped in last, so a bad state throws with layers_
  // untouched.
  std::vector<Layer> made;
  for (const auto& settings : layers) {
    Layer& layer = made.emplace_back();
    layer.name = settings.name;
    for (const auto& state : settings.states) AddStateTo(layer, state);
  }
  layers_ = std::move(made);
}

void Animator::AddStateBehaviour(int layer, const std::string& state,
                                 std::shared_ptr<StateBehaviour> behaviour) {
  Layer& l = LayerAt(layer);
  int index = StateIndex(l, state);
  if (index < 0) throw std::invalid_argument("the animator has no state \"" + state + "\"");
  if (!behaviour) throw std::invalid_argument("a state behaviour must not be null");
  l.states[static_cast<size_t>(index)].behaviours.push_back(std::move(behaviour));
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!std::isfinite(normalizedTime))
    throw std::invalid_argument("a state's start time must be finite");
  // Only Play gives -1 a meaning, so it is resolved to a real index before LayerAt, which would
  // refuse it.
  if (layer == -1) {
    for (int i = 0; i < LayerCount(); ++i)
      if (StateIndex(layers_[static_cast<size_t>(i)], state) >= 0) {
        layer = i;
        break;
      }
    if (layer == -1) throw std::invalid_argument("the animator has no state \"" + state + "\"");
  }
  Layer& l = LayerAt(layer);
  int index = StateIndex(l, state);
  if (index < 0)
    throw std::invalid_argument("the animator's layer \"" + l.name + "\" has no state \"" + state +
                                "\"");
  // One slot per layer: a second Play before the next step replaces the first. Asking for the
  // state already playing restarts it, with exit and enter.
  l.requested = index;
  l.requested_time = normalizedTime;
}

// Needs a current state, so callers check for -1 first. The time is not clamped: 3 s played of a 2
// s state gives 1.5, and backwards play can go below 0. A state of length 0 counts as played
// through, which also avoids dividing by zero.
AnimationStateInfo Animator::InfoOf(const Layer& layer) {
  const State& state = layer.states[static_cast<size_t>(layer.current)];
  AnimationStateInfo info;
  info.length = state.settings.length;
  info.speed = state.settings.speed;
  info.nameHash = state.name_hash;
  info.normalizedTime = info.length > 0 ? static_cast<float>(layer.played / info.length) : 1.0f;
  return info;
}

std::optional<AnimationStateInfo> Animator::CurrentStateInfo(int layer) const {
  const Layer& l = LayerAt(layer);
  if (l.current < 0) return std::nullopt;
  return InfoOf(l);
}

std::string Animator::CurrentStateName(int layer) const {
  const Layer& l = LayerAt(layer);
  return l.current < 0 ? std::string() : l.states[static_cast<size_t>(l.current)].settings.name;
}

bool Animator::Notify(int layer_index, Moment moment) {
  const Layer& layer = layers_[static_cast<size_t>(layer_index)];
  const AnimationStateInfo info = InfoOf(layer);
  // A behaviour may add states or behaviours: work on a copy of the list.
  auto behaviours = layer.states[static_cast<size_t>(layer.current)].behaviours;
  static const std::string kEnter = "StateBehaviour.OnStateEnter";
  static const std::string kUpdate = "StateBehaviour.OnStateUpdate";
  static const std::string kExit = "StateBehaviour.OnStateExit";
  for (auto& b : behaviours) {
    switch (moment) {
      case Moment::Enter:
        Engine::Guard(kEnter, [&] { b->OnStateEnter(*this, info, layer_index); });
        break;
      case Moment::Update:
        Engine::Guard(kUpdate, [&] { b->OnStateUpdate(*this, info, layer_index); });
        break;
      case Moment::Exit:
        Engine::Guard(kExit, [&] { b->OnStateExit(*this, info, layer_index); });
        break;
    }
    // Checked after each call, because a behaviour may destroy the animator; the remaining
    // behaviours are then not told.
    if (IsDestroyed()) return false;
  }
  return true;
}

void Animator::Enter(int layer_index, int state, float normalized_time) {
  Layer& layer = layers_[static_cast<size_t>(layer_index)];
  layer.current = state;
  // Turns normalized time into seconds: 0.5 of a 4 s state starts at 2 s.
  layer.played = static_cast<double>(normalized_time) *
                 layer.states[static_cast<size_t>(state)].settings.length;
}

void Animator::StepLayer(int layer_index, double delta) {
  Layer& layer = layers_[static_cast<size_t>(layer_index)];
  if (layer.requested >= 0) {
    // The request is cleared before any behaviour runs, so a Play made during the switch stays
    // pending for the next step.
    const int state = std::exchange(layer.requested, -1);
    if (layer.current >= 0 && !Notify(layer_index, Moment::Exit)) return;
    // The layer is looked up again because an exit behaviour may have added a layer and moved the
    // vector's storage.
    Enter(layer_index, state, layers_[static_cast<size_t>(layer_index)].requested_time);
    Notify(layer_index, Moment::Enter);
    return;
  }
  if (layer.current < 0) {
    if (layer.states.empty()) return;
    Enter(layer_index, 0, 0);
    Notify(layer_index, Moment::Enter);
    return;
  }
  const State& state = layer.states[static_cast<size_t>(layer.current)];
  // delta already includes the animator's speed: a 0.25 s frame at animator speed 2 and state
  // speed 1.5 adds 0.75 s.
  layer.played += delta * state.settings.speed;
  // Time past the end is dropped: a 2 s state at 1.9 s that advances 0.2 s reaches 1.05, and the
  // next state still starts at 0.
  if (!state.settings.next.empty() && InfoOf(layer).normalizedTime >= 1) {
    // Found before the exit call, so a missing next state throws while the current one is still
    // entered and its behaviours have seen no exit.
    const int next = StateIndex(layer, state.settings.next);
    if (next < 0)
      throw std::invalid_argument("the animator has no state \"" + state.settings.next +
                                  "\" to follow \"" + state.settings.name + "\"");
    if (!Notify(layer_index, Moment::Exit)) return;
    Enter(layer_index, next, 0);
    Notify(layer_index, Moment::Enter);
    return;
  }
  Notify(layer_index, Moment::Update);
}

void Animator::SetSpeed(float speed) {
  // A NaN or infinite speed would get into every layer's played time through delta.
  if (!std::isfinite(speed)) throw std::invalid_argument("an animator's speed must be finite");
  speed_ = speed;
}

void Animator::OnFrame() {
  const double delta = Owner().OwningEngine().Clock().delta * speed_;
  // The count is read again on each turn, so a layer added by a behaviour is stepped in this same
  // frame.
  for (int i = 0; i < LayerCount() && !IsDestroyed(); ++i) {
    // A missing next state ends this layer's step, not the other layers'.
    Engine::Guard("Animator layer \"" + layers_[static_cast<size_t>(i)].name + "\"",
                  [&] { StepLayer(i, delta); });
  }
}

}  // namespace engine
