#pragma once
// Animation-state behaviours: objects attached to one state of an animator
// that hear when the state is entered, each frame it keeps playing, and when
// it is left. They run inside the animator's frame moment.

#include <cstdint>
#include <string_view>

namespace engine {

class Animator;

// The 32-bit hash by which states are told apart (FNV-1a of the name's bytes).
int32_t StateNameHash(std::string_view name);

// A state as it plays on one layer.
struct AnimationStateInfo {
  float length = 0;  // seconds one play takes at speed 1
  float speed = 1;   // played seconds per second of the engine clock
  // Played time over length: 0 at entry, 1 after one play; it goes on
  // rising while the state stays (the whole part counts the plays). A state
  // of length 0 is played through at once: 1 from its entry.
  float normalizedTime = 0;
  int32_t nameHash = 0;  // StateNameHash of the state's name

  bool IsName(std::string_view name) const { return StateNameHash(name) == nameHash; }
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;

  // The frame the state starts playing on the layer.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimationStateInfo& /*state*/,
                            int /*layerIndex*/) {}
  // Every later frame the state still plays, after its time has advanced.
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimationStateInfo& /*state*/,
                             int /*layerIndex*/) {}
  // The frame another state takes the layer over (or the same one again).
  virtual void OnStateExit(Animator& /*animator*/, const AnimationStateInfo& /*state*/,
                           int /*layerIndex*/) {}
};

}  // namespace engine
