#pragma once
// The boot screen's UI state held in memory, for a shell without a UI
// toolkit: what a renderer would draw, readable by the runner and tests.

#include <map>
#include <vector>

#include "boot/boot_screen_elements.h"

namespace boot {

class InMemoryBootScreen : public BootScreenElements {
 public:
  // Starting values of the boot scene: both groups transparent, the slider
  // hidden, the button shown.
  InMemoryBootScreen();

  float Alpha(Group group) const override;
  void SetAlpha(Group group, float alpha) override;
  void SetText(Label label, const std::string& text) override;
  void SetSliderValue(float value) override { slider_value_ = value; }
  void SetActive(Switchable element, bool active) override;
  void SetScale(Scaled element, float factor) override { scales_[element] = factor; }
  void SetLogo(const std::optional<engine::Sprite>& sprite) override { logo_ = sprite; }
  void AddConfirmListener(std::function<void()> listener) override;
  void RemoveConfirmListeners() override { listeners_.clear(); }

  const std::string& Text(Label label) const;
  float SliderValue() const { return slider_value_; }
  bool Active(Switchable element) const;
  // 1 where the element was never scaled.
  float Scale(Scaled element) const;
  const std::optional<engine::Sprite>& Logo() const { return logo_; }
  size_t ConfirmListenerCount() const { return listeners_.size(); }
  // A click of "Confirm Button": every listener, in the order added, when
  // the button is shown.
  void ClickConfirm();

 private:
  std::map<Group, float> alpha_;
  std::map<Label, std::string> texts_;
  std::map<Switchable, bool> active_;
  std::map<Scaled, float> scales_;
  std::optional<engine::Sprite> logo_;
  float slider_value_ = 0;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace boot
