#include "luabridge/ui_toolkit_lua.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "host/disposable_behaviour.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Ref;
using engine::ui::Button;
using ClickListener = scripting::LuaFunction<void()>;
using Token = engine::ui::UIEvent<>::Token;

// The Lua functions listening to the clicks of buttons on this object. Each
// entry keeps its button, which may be destroyed before the Lua manager
// shuts down but still holds the listener until it is removed.
class LuaClickListeners : public host::DisposableBehaviour {
 public:
  void Add(const Ref<Button>& button, ClickListener fn) {
    const Token token = button->OnClick().AddListener([fn] { fn(); });
    listeners_.push_back({button, token, std::move(fn)});
  }
  // The button dropped every listener itself.
  void Forget(const Button& button) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.button.lock().get() == &button; });
  }
  void LuaDispose() override {
    for (auto& entry : listeners_) Drop(entry);
    listeners_.clear();
  }

 private:
  struct Entry {
    std::weak_ptr<Button> button;
    Token token;
    ClickListener fn;
  };
  static void Drop(const Entry& entry) {
    if (auto button = entry.button.lock()) button->OnClick().RemoveListener(entry.token);
  }
  std::vector<Entry> listeners_;
};

// button.onClick as Lua sees it: the click event of one button.
class ButtonClickedEvent {
 public:
  explicit ButtonClickedEvent(Ref<Button> button) : button_(std::move(button)) {}

  void AddListener(ClickListener fn) {
    if (!fn) throw std::invalid_argument("AddListener needs a function");
    Keeper().Add(button_, std::move(fn));
  }
  void RemoveAllListeners() {
    button_->OnClick().RemoveAllListeners();
    if (auto keeper = button_->Owner().GetComponent<LuaClickListeners>()) keeper->Forget(*button_);
  }
  void Invoke() { button_->OnClick().Invoke(); }

 private:
  LuaClickListeners& Keeper() {
    if (button_->IsDestroyed())
      throw std::logic_error("the button was destroyed; it takes no listeners");
    auto keeper = button_->Owner().GetComponent<LuaClickListeners>();
    if (!keeper) keeper = button_->Owner().AddComponent<LuaClickListeners>();
    return *keeper;
  }
  Ref<Button> button_;
};

void RegisterValues() {
  scripting::RegisterValueType<engine::Vector2>("Engine.Vector2", [](auto& t) {
    t.Constructor();
    t.template Constructor<float, float>();
    t.Field("x", &engine::Vector2::x);
    t.Field("y", &engine::Vector2::y);
  });
  scripting::RegisterValueType<engine::Color>("Engine.Color", [](auto& t) {
    t.template Constructor<float, float, float>();
    t.template Constructor<float, float, float, float>();
    t.Field("r", &engine::Color::r);
    t.Field("g", &engine::Color::g);
    t.Field("b", &engine::Color::b);
    t.Field("a", &engine::Color::a);
  });
  scripting::RegisterHostType<engine::Sprite>("Engine.Sprite", [](auto& t) {
    t.template Base<engine::Object>();
    t.Property("width", &engine::Sprite::Width);
    t.Property("height", &engine::Sprite::Height);
  });
  scripting::RegisterStaticClass("Engine.Resources", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("LoadSprite", [](const std::string& name) {
      return engine::Engine::Current().BuildResources().LoadSprite(name);
    });
  });
  using engine::ui::FillMethod;
  using engine::ui::ImageType;
  using engine::ui::TextAlignment;
  scripting::RegisterEnum<ImageType>("Engine.ImageType", {{"Simple", ImageType::Simple},
                                                          {"Sliced", ImageType::Sliced},
                                                          {"Filled", ImageType::Filled}});
  scripting::RegisterEnum<FillMethod>("Engine.FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                            {"Vertical", FillMethod::Vertical},
                                                            {"Radial90", FillMethod::Radial90},
                                                            {"Radial180", FillMethod::Radial180},
                                                            {"Radial360", FillMethod::Radial360}});
  scripting::RegisterEnum<TextAlignment>("Engine.TextAlignment",
                                         {{"UpperLeft", TextAlignment::UpperLeft},
                                          {"UpperCenter", TextAlignment::UpperCenter},
                                          {"UpperRight", TextAlignment::UpperRight},
                                          {"MiddleLeft", TextAlignment::MiddleLeft},
                                          {"MiddleCenter", TextAlignment::MiddleCenter},
                                          {"MiddleRight", TextAlignment::MiddleRight},
                                          {"LowerLeft", TextAlignment::LowerLeft},
                                          {"LowerCenter", TextAlignment::LowerCenter},
                                          {"LowerRight", TextAlignment::LowerRight}});
}

void RegisterLayout() {
  using engine::ui::UIRectangle;
  RegisterComponentType<UIRectangle>("Engine.UIRectangle", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Component>();
    t.Property("anchorMin", &UIRectangle::AnchorMin, &UIRectangle::SetAnchorMin);
    t.Property("anchorMax", &UIRectangle::AnchorMax, &UIRectangle::SetAnchorMax);
    t.Property("pivot", &UIRectangle::Pivot, &UIRectangle::SetPivot);
    t.Property("anchoredPosition", &UIRectangle::AnchoredPosition,
               &UIRectangle::SetAnchoredPosition);
    t.Property("sizeDelta", &UIRectangle::SizeDelta, &UIRectangle::SetSizeDelta);
  });
  using engine::ui::CanvasGroup;
  RegisterComponentType<CanvasGroup>("Engine.CanvasGroup", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    t.Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable);
    t.Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    t.Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups,
               &CanvasGroup::SetIgnoreParentGroups);
  });
}

void RegisterGraphics() {
  using engine::ui::Graphic;
  RegisterComponentType<Graphic>("Engine.Graphic", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Property("color", &Graphic::GetColor, &Graphic::SetColor);
    t.Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
  });
  using engine::ui::Image;
  RegisterComponentType<Image>("Engine.Image", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Graphic>();
    t.Property("sprite", &Image::GetSprite, &Image::SetSprite);
    t.Property("type", &Image::Type, &Image::SetType);
    t.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
    t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    t.Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
    t.Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
    t.Method("SetNativeSize", &Image::SetNativeSize);
  });
  using engine::ui::Text;
  RegisterComponentType<Text>("Engine.Text", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Graphic>();
    t.Property("text", &Text::GetText, &Text::SetText);
    t.Property("fontSize", &Text::FontSize, &Text::SetFontSize);
    t.Property("alignment", &Text::Alignment, &Text::SetAlignment);
    t.Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing);
  });
}

void RegisterControls() {
  using engine::ui::Selectable;
  RegisterComponentType<Selectable>("Engine.Selectable", LuaAdding::Refused, [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
  });
  RegisterComponentType<Button>("Engine.Button", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    t.Property("onClick", [](const std::shared_ptr<Button>& button) {
      return std::make_shared<ButtonClickedEvent>(button);
    });
  });
  scripting::RegisterHostType<ButtonClickedEvent>("Engine.ButtonClickedEvent", [](auto& t) {
    t.Method("AddListener", &ButtonClickedEvent::AddListener);
    t.Method("RemoveAllListeners", &ButtonClickedEvent::RemoveAllListeners);
    t.Method("Invoke", &ButtonClickedEvent::Invoke);
  });
}

}  // namespace

void RegisterUIToolkitLuaTypes() {
  RegisterValues();
  RegisterLayout();
  RegisterGraphics();
  RegisterControls();
}

}  // namespace luabridge
