/*
 * Hands the animator's scene object to its engine's DestroyAfter on state entry, with the state's
 * length as the delay.
 */
#include "ui/destroy_on_exit.h"

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/scene_object.h"

namespace ui {

void DestroyOnExit::OnStateEnter(engine::Animator& animator,
                                 const engine::AnimationStateInfo& state, int /*layerIndex*/) {
  animator.Owner().OwningEngine().DestroyAfter(animator.OwnerRef(), state.length);
}

}  // namespace ui
