/*
 * Drives a skeleton with an animation state: track 0 carries the named animation, and OnFrame
 * passes the engine clock's step to Update, which advances the state and then poses the skeleton.
 * Initialize creates the state, so it must run before a name can be set.
 */
#include "skeleton/skeleton_animation.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace skeleton {

std::string SkeletonAnimation::AnimationName() const {
  if (!state_) return {};
  auto current = state_->GetCurrent(0);
  return current ? current->GetAnimation()->name : std::string();
}

void SkeletonAnimation::SetAnimationName(const std::string& name) {
  if (!state_) throw std::logic_error("the skeleton animation is not initialised");
  if (name.empty()) {
    state_->ClearTrack(0);
  } else {
    state_->SetAnimation(0, name, loop);
  }
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (IsValid() && !overwrite) return;
  SkeletonRenderer::Initialize(overwrite);
  state_ = std::make_shared<AnimationState>(GetSkeletonDataAsset()->GetAnimationStateData());
  if (!starting_animation_.empty()) {
    state_->SetAnimation(0, starting_animation_, loop);
    // A zero step poses the skeleton right away, without waiting for the next frame.
    Update(0);
  }
}

void SkeletonAnimation::ClearState() {
  state_.reset();
  SkeletonRenderer::ClearState();
}

void SkeletonAnimation::Update(float delta) {
  if (!state_ || !GetSkeleton()) return;
  Skeleton& skeleton = *GetSkeleton();
  state_->Update(delta * timeScale);
  state_->Apply(skeleton);
  // Comes last because Apply sets local poses, from which this computes the world transforms.
  skeleton.UpdateWorldTransform();
}

void SkeletonAnimation::OnFrame() {
  Update(static_cast<float>(Owner().OwningEngine().Clock().delta));
}

}  // namespace skeleton
