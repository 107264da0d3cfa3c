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

Ref<SceneObject> Child(const SceneObject& parent, const std::string& name) {
  auto child = parent.FindChild(name);
  if (!child)
    throw std::runtime_error("InitView: the boot screen has no \"" + name + "\" under \"" +
                             parent.Name() + "\"");
  return child;
}

template <class T>
Ref<T> Needs(const Ref<SceneObject>& object, const char* what) {
  auto component = object->GetComponent<T>();
  if (!component) throw std::runtime_error("InitView: \"" + object->Name() + "\" needs " + what);
  return component;
}

}  // namespace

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

void ToolkitBootScreen::SetActive(Switchable element, bool active) {
  (element == Switchable::LoadingSlider ? *loadingSlider : retryConfirmButton->Owner())
      .SetActive(active);
}

void ToolkitBootScreen::SetScale(Scaled element, float factor) {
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
  if (sprite) logo->SetNativeSize();
}

void ToolkitBootScreen::AddConfirmListener(std::function<void()> listener) {
  retryConfirmButton->OnClick().AddListener(std::move(listener));
}

void ToolkitBootScreen::RemoveConfirmListeners() {
  retryConfirmButton->OnClick().RemoveAllListeners();
}

std::unique_ptr<BootScreenElements> FindBootScreenElements(SceneObject& canvas) {
  return std::make_unique<ToolkitBootScreen>(canvas);
}

// ------------------------------------------------------------- the tree

namespace {

// A calm night-sky palette.
constexpr engine::Color kBackground{0.07f, 0.09f, 0.16f, 1};
constexpr engine::Color kText{0.93f, 0.94f, 0.97f, 1};
constexpr engine::Color kMutedText{0.62f, 0.66f, 0.76f, 1};
constexpr engine::Color kTrack{0.18f, 0.21f, 0.31f, 1};
constexpr engine::Color kFill{0.98f, 0.72f, 0.23f, 1};
constexpr engine::Color kPanel{0.12f, 0.14f, 0.23f, 0.96f};
constexpr engine::Color kButton{0.27f, 0.55f, 0.94f, 1};

Ref<SceneObject> Place(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                       Vector2 position = {}) {
  auto object = parent.OwningEngine().CreateObject(
      name, std::static_pointer_cast<SceneObject>(parent.shared_from_this()));
  auto rect = ui::UIRectangle::Of(*object);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return object;
}

Ref<SceneObject> Stretch(SceneObject& parent, const std::string& name) {
  auto object = Place(parent, name, {0, 0}, {0, 0});
  auto rect = ui::UIRectangle::Of(*object);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  return object;
}

Ref<ui::Text> Label(const Ref<SceneObject>& object, const std::string& text, int size,
                    engine::Color color) {
  auto label = object->AddComponent<ui::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(ui::TextAlignment::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

void Fill(const Ref<SceneObject>& object, engine::Color color) {
  object->AddComponent<ui::Image>()->SetColor(color);
}

}  // namespace

void BuildBootScreenTree(SceneObject& canvas) {
  canvas.AddComponent<ui::Canvas>();
  auto scaler = canvas.AddComponent<ui::CanvasScaler>();
  scaler->SetMode(ui::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  scaler->SetMatchWidthOrHeight(1);

  auto content = Stretch(canvas, "Content");
  content->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
  Fill(Stretch(*content, "Background"), kBackground);

  Place(*content, "Logo", {0.5f, 0.66f}, {400, 200})->AddComponent<ui::Image>();
  Label(Place(*content, "Loading Text", {0.5f, 0.22f}, {640, 48}), "", 28, kText);

  auto bar = Place(*content, "Loading Slider", {0.5f, 0.16f}, {520, 56});
  auto slider_object = Place(*bar, "Slider", {0.5f, 0.3f}, {520, 16});
  Fill(Stretch(*slider_object, "Background"), kTrack);
  auto fill_area = Stretch(*slider_object, "Fill Area");
  auto fill = Stretch(*fill_area, "Fill");
  Fill(fill, kFill);
  auto slider = slider_object->AddComponent<ui::Slider>();
  slider->SetInteractable(false);
  slider->SetFillRect(ui::UIRectangle::Of(*fill));
  slider->SetValue(0);
  Label(Place(*bar, "Progress Text", {0.5f, 0.85f}, {200, 28}), "0%", 22, kText);
  bar->SetActive(false);

  Label(Place(*content, "Tip Text", {0.5f, 0.07f}, {640, 40}),
        "Tip: five in a row makes a rainbow gem.", 20, kMutedText);

  auto window = Place(*content, "Retry Window", {0.5f, 0.5f}, {560, 300});
  window->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
  Fill(window, kPanel);
  Label(Place(*window, "Info Text", {0.5f, 0.68f}, {500, 120}), "", 28, kText);
  auto button = Place(*window, "Confirm Button", {0.5f, 0.22f}, {240, 72});
  Fill(button, kButton);
  button->AddComponent<ui::Button>();
  Label(Place(*button, "Label", {0.5f, 0.5f}, {240, 72}), "Retry", 26, kText);
}

}  // namespace boot
