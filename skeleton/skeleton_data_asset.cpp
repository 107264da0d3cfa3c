/*
 * Reads the stored JSON text on demand and caches the outcome, whether data or the message of a
 * refusal. Animation-state data is built on top of that, so asking for it first also reads the
 * skeleton.
 */
#include "skeleton/skeleton_data_asset.h"

#include <stdexcept>

#include "skeleton/skeleton_json.h"

namespace skeleton {

SkeletonDataAsset::SkeletonDataAsset(std::string name, std::string json) : json_(std::move(json)) {
  SetName(std::move(name));
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromResources(
    const engine::Resources& resources, const std::string& resource_name) {
  auto text = resources.LoadText(resource_name);
  if (!text) throw std::runtime_error("no build resource is named \"" + resource_name + "\"");
  return std::make_shared<SkeletonDataAsset>(resource_name, std::move(text->bytes));
}

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() {
  if (data_) return data_;
  if (error_) throw SkeletonDataError(*error_);
  try {
    data_ = ReadSkeletonJson(json_, Name());
  } catch (const SkeletonDataError& e) {
    error_ = e.what();
    throw;
  }
  return data_;
}

std::shared_ptr<AnimationStateData> SkeletonDataAsset::GetAnimationStateData() {
  if (!state_data_) {
    // If the text is refused this throws before the assignment, leaving state_data_ null.
    state_data_ = std::make_shared<AnimationStateData>(GetSkeletonData());
    state_data_->defaultMix = defaultMix;
  }
  return state_data_;
}

// Data already handed out lives on with its holders.
void SkeletonDataAsset::Clear() {
  data_.reset();
  state_data_.reset();
  error_.reset();
}

}  // namespace skeleton
