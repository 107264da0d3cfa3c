#pragma once
// An animation-state behaviour that destroys the animated scene object once
// the state it is attached to has played through: entering the state
// schedules the destruction after the state's length in seconds, whatever
// the state does afterwards. Entering it again schedules another one. A
// state of length 0 destroys the object at the end of the frame it is
// entered in.

#include "engine/animation/state_behaviour.h"

namespace ui {

class DestroyOnExit : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimationStateInfo& state,
                    int layerIndex) override;
};

}  // namespace ui
