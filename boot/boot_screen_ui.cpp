/*
 * Implements the boot screen's UI interface on a real scene tree. The constructor looks up the
 * elements by name, starting from the canvas, and stores the objects and components that the other
 * methods use. A missing element therefore fails at construction, and the later calls use the
 * stored references without testing them. Those calls pick a reference by its enum value and
 * forward to it.
 */
#include "boot/boot_screen_ui.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_rectangle.h"

namespace boot {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

// The result is never null. The error names both ends of the failed step, for example: InitView:
// the boot screen has no "Logo" under "Content".
Ref<SceneObject> Child(const SceneObject& parent, const std::string& name) {
  auto child = parent.FindChild(name);
  if (!child)
    throw std::runtime_error("InitView: the boot screen has no \"" + name + "\" under \"" +
                             parent.Name() + "\"");
  return child;
}

// The object must not be null, which Child guarantees. The text in what completes the message and
// brings its own article: "a slider" gives: InitView: "Slider" needs a slider.
template <class T>
Ref<T> Needs(const Ref<SceneObject>& object, const char* what) {
  auto component = object->GetComponent<T>();
  if (!component) throw std::runtime_error("InitView: \"" + object->Name() + "\" needs " + what);
  return component;
}

}  // namespace

// Parents come before their children, since each lookup starts from an object found earlier. The
// order also decides which error is reported: with both "Loading Slider" and "Logo" missing, the
// exception names "Loading Slider".
ToolkitBootScreen::ToolkitBootScreen(SceneObject& canvas) {
  content = Child(canvas, "Content");
  content_group_ = Needs<ui::CanvasGroup>(content, "a canvas group");
  loadingSlider = Child(*content, "Loading Slider");
  slider = Needs<ui::Slider>(Child(*loadingSlider, "Slider"), "a slider");
  progressText = Needs<ui::Text>(Child(*loadingSlider, "Progress Text"), "a text");
  loadingText = Child(*content, "Loading Text");
  loading_text_ = Needs<ui::Text>(loadingText, "a text");
  retryWindow = Child(*content, "Retry Window");
  retry_group_ = Needs<ui::CanvasGroup>(retryWindow, "a canvas group");
  tipText = Child(*content, "Tip Text");
  retryConfirmButton = Needs<ui::Button>(Child(*retryWindow, "Confirm Button"), "a button");
  errorInfoText = Needs<ui::Text>(Child(*retryWindow, "Info Text"), "a text");
  logo = Needs<ui::Image>(Child(*content, "Logo"), "an image");
}

float ToolkitBootScreen::Alpha(Group group) const {
  return (group == Group::Content ? content_group_ : retry_group_)->Alpha();
}

void ToolkitBootScreen::SetAlpha(Group group, float alpha) {
  (group == Group::Content ? content_group_ : retry_group_)->SetAlpha(alpha);
}

void ToolkitBootScreen::SetText(Label label, const std::string& text) {
  switch (label) {
    case Label::LoadingText:
      loading_text_->SetText(text);
      break;
    case Label::ProgressText:
      progressText->SetText(text);
      break;
    case Label::InfoText:
      errorInfoText->SetText(text);
      break;
  }
}

void ToolkitBootScreen::SetSliderValue(float value) {
  slider->SetValue(value);
}

// The button is stored as a component, so the switch goes to the scene object that owns it, not to
// the component alone.
void ToolkitBootScreen::SetActive(Switchable element, bool active) {
  (element == Switchable::LoadingSlider ? *loadingSlider : retryConfirmButton->Owner())
      .SetActive(active);
}

void ToolkitBootScreen::SetScale(Scaled element, float factor) {
  // Each Scaled value needs a case below, because the pointer is dereferenced after the switch
  // without a test.
  SceneObject* object = nullptr;
  switch (element) {
    case Scaled::LoadingSlider:
      object = loadingSlider.get();
      break;
    case Scaled::RetryWindow:
      object = retryWindow.get();
      break;
    case Scaled::Logo:
      object = &logo->Owner();
      break;
    case Scaled::TipText:
      object = tipText.get();
      break;
  }
  object->GetTransform().SetLocalScale({factor, factor, 1});
}

void ToolkitBootScreen::SetLogo(const Ref<engine::Sprite>& sprite) {
  logo->SetSprite(sprite);
  // An image without a sprite draws a plain box of its colour.
  logo->SetEnabled(sprite != nullptr);
  // Without a sprite there are no pixel dimensions to take a size from.
  if (sprite) logo->SetNativeSize();
}

// Earlier listeners are not cleared here; a caller that wants just one calls
// RemoveConfirmListeners first.
void ToolkitBootScreen::AddConfirmListener(std::function<void()> listener) {
  retryConfirmButton->OnClick().AddListener(std::move(listener));
}

void ToolkitBootScreen::RemoveConfirmListeners() {
  retryConfirmButton->OnClick().RemoveAllListeners();
}

std::unique_ptr<BootScreenElements> FindBootScreenElements(SceneObject& canvas) {
  return std::make_unique<ToolkitBootScreen>(canvas);
}

}  // namespace boot
