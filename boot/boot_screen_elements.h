#pragma once
// What the boot screen needs of its UI tree under "Canvas": two canvas groups
// to fade, three texts, a slider, a button, a logo image and four elements
// to scale. InitView holds the logic; this is its whole view of the UI.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/object.h"

namespace boot {

class BootScreenElements {
 public:
  enum class Group { Content, RetryWindow };
  enum class Label { LoadingText, ProgressText, InfoText };
  enum class Switchable { LoadingSlider, ConfirmButton };
  enum class Scaled { LoadingSlider, RetryWindow, Logo, TipText };

  virtual ~BootScreenElements() = default;

  virtual float Alpha(Group group) const = 0;
  virtual void SetAlpha(Group group, float alpha) = 0;
  virtual void SetText(Label label, const std::string& text) = 0;
  virtual void SetSliderValue(float value) = 0;
  virtual void SetActive(Switchable element, bool active) = 0;
  // Local scale (factor, factor, 1).
  virtual void SetScale(Scaled element, float factor) = 0;
  // The sprite into "Logo", the image sized to the sprite's pixels; null
  // leaves the image without a sprite and switched off: no logo shows.
  virtual void SetLogo(const engine::Ref<engine::Sprite>& sprite) = 0;
  virtual void AddConfirmListener(std::function<void()> listener) = 0;
  virtual void RemoveConfirmListeners() = 0;
};

}  // namespace boot

namespace engine {
class SceneObject;
}

namespace boot {

// Looks up the boot screen's tree under canvas (each name a direct child of
// its parent). Throws std::runtime_error naming the first missing element.
std::unique_ptr<BootScreenElements> FindBootScreenElements(engine::SceneObject& canvas);

}  // namespace boot
