#pragma once
// An asset holding a skeleton's JSON text. The text is read into skeleton
// data on first use and kept, so every skeleton made from the asset shares
// one data; animation-state data (the mix durations) is shared the same way.

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/object.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_data.h"

namespace skeleton {

class SkeletonDataAsset : public engine::Object {
 public:
  SkeletonDataAsset(std::string name, std::string json);
  // The build resource of that name; throws std::runtime_error when there is none.
  static std::shared_ptr<SkeletonDataAsset> FromResources(const engine::Resources& resources,
                                                          const std::string& resource_name);

  const std::string& Json() const { return json_; }
  // Mix duration of pairs without one of their own, for the animation-state
  // data made on first use.
  float defaultMix = 0;

  // Throws SkeletonDataError when the text is no valid skeleton; the verdict
  // is kept, so asking again costs nothing.
  std::shared_ptr<const SkeletonData> GetSkeletonData();
  std::shared_ptr<AnimationStateData> GetAnimationStateData();
  // Forgets what was read; the next use reads the text again.
  void Clear();

 private:
  std::string json_;
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<AnimationStateData> state_data_;
  std::optional<std::string> error_;
};

}  // namespace skeleton
