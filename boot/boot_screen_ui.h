#pragma once
// The boot screen's UI tree on the engine's UI toolkit, as InitView finds it
// under "Canvas" (every name a direct child of its parent):
//
//   Canvas
//     Content          canvas group (faded in)
//       Logo           image
//       Loading Text   text (phase text with dots)
//       Loading Slider (hidden until files download)
//         Slider       slider
//         Progress Text  text
//       Tip Text
//       Retry Window   canvas group (faded in and out)
//         Info Text    text
//         Confirm Button  button

#include "boot/boot_screen_elements.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace boot {

class ToolkitBootScreen : public BootScreenElements {
 public:
  // Throws std::runtime_error naming the first element that is missing or
  // lacks its component.
  explicit ToolkitBootScreen(engine::SceneObject& canvas);

  float Alpha(Group group) const override;
  void SetAlpha(Group group, float alpha) override;
  void SetText(Label label, const std::string& text) override;
  void SetSliderValue(float value) override;
  void SetActive(Switchable element, bool active) override;
  void SetScale(Scaled element, float factor) override;
  void SetLogo(const engine::Ref<engine::Sprite>& sprite) override;
  void AddConfirmListener(std::function<void()> listener) override;
  void RemoveConfirmListeners() override;

  // The elements, as the boot screen's fields name them.
  engine::Ref<engine::SceneObject> content;
  engine::Ref<engine::SceneObject> loadingSlider;
  engine::Ref<engine::SceneObject> retryWindow;
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Text> progressText;
  engine::Ref<engine::ui::Text> errorInfoText;
  engine::Ref<engine::SceneObject> loadingText;
  engine::Ref<engine::ui::Button> retryConfirmButton;
  engine::Ref<engine::ui::Image> logo;
  engine::Ref<engine::SceneObject> tipText;

 private:
  engine::Ref<engine::ui::CanvasGroup> content_group_;
  engine::Ref<engine::ui::CanvasGroup> retry_group_;
  engine::Ref<engine::ui::Text> loading_text_;
};

}  // namespace boot
