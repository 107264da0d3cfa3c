#pragma once
// The skeleton renderer that animates its skeleton: an animation state that
// it advances, applies and turns into world transforms every frame.

#include <memory>
#include <string>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton_renderer.h"

namespace skeleton {

class SkeletonAnimation : public SkeletonRenderer {
  M3_SCENE_SETTINGS(SkeletonAnimation)

 public:
  // The animation played from initialisation on ("startingAnimation"); what
  // plays later is state, not a setting.
  template <class V>
  static void Settings(V& v) {
    SkeletonRenderer::Settings(v);
    v("loop", &SkeletonAnimation::loop);
    v("timeScale", &SkeletonAnimation::timeScale);
    v("startingAnimation", &SkeletonAnimation::starting_animation_);
  }

  // The starting animation plays on track 0 once initialised; empty for none.
  explicit SkeletonAnimation(std::shared_ptr<SkeletonDataAsset> asset = nullptr,
                             std::string starting_animation = {}, bool starting_loop = false)
      : SkeletonRenderer(std::move(asset)),
        loop(starting_loop),
        starting_animation_(std::move(starting_animation)) {}

  // Null until initialised.
  const std::shared_ptr<AnimationState>& State() const { return state_; }

  // Track 0's current animation; empty when none.
  std::string AnimationName() const;
  // Plays the animation on track 0 with loop; empty clears track 0. Throws
  // std::invalid_argument for an unknown name, std::logic_error before the
  // state exists.
  void SetAnimationName(const std::string& name);

  bool loop;            // for SetAnimationName and the starting animation
  float timeScale = 1;  // scales the frame time given to the state

  // Also makes the animation state and starts the starting animation.
  void Initialize(bool overwrite) override;
  void ClearState() override;

  // Advances the state by delta times timeScale, poses the skeleton and
  // updates its world transforms. Does nothing before initialisation.
  void Update(float delta);

 protected:
  void OnFrame() override;

 private:
  std::string starting_animation_;
  std::shared_ptr<AnimationState> state_;
};

}  // namespace skeleton
