/*
 * Binds the interactive UI controls to Lua under Engine.UI names, from buttons and toggles to
 * dropdowns and input fields. The public function runs six helpers, which register enums and event
 * types ahead of the controls that use them. Button, Toggle, Slider, ScrollBar, Dropdown and
 * InputField build on Selectable, while ToggleGroup and ScrollRectangle build on UIBehaviour
 * directly. A control's event is a property without a setter, made by UIEventOf with the same type
 * arguments that RegisterUIEventType was given.
 */
#include "luabridge/engine_lua.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_rectangle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "luabridge/component_types.h"
#include "luabridge/ui_event_listeners.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using namespace engine::ui;

// Each event's Lua listeners are released at shutdown (ui_event_listeners.h).
void RegisterButtons() {
  // The type arguments are the owning control and then the event's payload. A click carries none,
  // so only Button is named; Toggle adds bool, Slider float and Dropdown int. When adding an
  // event, keep this list and the one at its UIEventOf in step.
  RegisterUIEventType<Button>("Engine.UI.ButtonClickedEvent");
  RegisterComponentType<Selectable>("Engine.UI.Selectable", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
    t.Method("IsInteractable", &Selectable::IsInteractable);
    t.Property("targetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic,
               scripting::Nullable<1>);
    // Rectangle() returns a reference, and its address is passed on, so the binding hands over the
    // control's own object and not a copy. The raw pointer carries no ownership.
    t.Property("rectangle", [](const Selectable& s) { return &s.Rectangle(); });
    t.Method("Select", [](const Selectable& s) {
      // Without a current event system the call does nothing. The selection is set to the object
      // that owns the control, not to the control component.
      if (auto system = engine::EventSystem::Current()) system->SetSelectedObject(s.OwnerRef());
    });
  });
  RegisterComponentType<Button>("Engine.UI.Button", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    // Bound without a setter, so a script works with the button's own event and can't put another
    // in its place.
    t.Property("onClick", UIEventOf<Button>(&Button::OnClick));
    t.Method("Click", &Button::Click);
  });
}

void RegisterToggles() {
  RegisterUIEventType<Toggle, bool>("Engine.UI.ToggleEvent");
  RegisterComponentType<Toggle>("Engine.UI.Toggle", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    t.Property("isOn", &Toggle::IsOn, &Toggle::SetIsOn);
    // Bound to its own C++ setter, next to the isOn property that writes through SetIsOn. Named
    // gives the argument a name, here the same as the property it changes; Slider, ScrollBar,
    // Dropdown and InputField repeat this pairing.
    t.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify).Named({"isOn"});
    t.Property("graphic", &Toggle::GetGraphic, &Toggle::SetGraphic, scripting::Nullable<1>);
    t.Property("group", &Toggle::Group, &Toggle::SetGroup, scripting::Nullable<1>);
    t.Property("onValueChanged", UIEventOf<Toggle, bool>(&Toggle::OnValueChanged));
    t.Method("Click", &Toggle::Click);
  });
  // Based on UIBehaviour, not Selectable, so a group doesn't get the members registered for
  // Selectable, such as interactable or Select.
  RegisterComponentType<ToggleGroup>("Engine.UI.ToggleGroup", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("allowSwitchOff", &ToggleGroup::AllowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
    t.Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn);
    t.Method("ActiveToggles", &ToggleGroup::ActiveToggles);
    t.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
    t.Method("NotifyToggleOn", &ToggleGroup::NotifyToggleOn);
  });
}

void RegisterSliders() {
  // SliderDirection and ScrollBarDirection are separate enum types, registered under their own Lua
  // names, so a script has to use the one that belongs to the control.
  scripting::RegisterEnum<SliderDirection>("Engine.UI.SliderDirection",
                                           EnumNamesOf(SliderDirection{}));
  RegisterUIEventType<Slider, float>("Engine.UI.SliderEvent");
  RegisterComponentType<Slider>("Engine.UI.Slider", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    t.Property("minValue", &Slider::MinValue, &Slider::SetMinValue);
    t.Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue);
    t.Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers);
    t.Property("value", &Slider::Value, &Slider::SetValue);
    t.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify).Named({"value"});
    t.Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue);
    t.Property("direction", &Slider::Direction, &Slider::SetDirection);
    t.Property("fillRect", &Slider::FillRect, &Slider::SetFillRect, scripting::Nullable<1>);
    t.Property("handleRect", &Slider::HandleRect, &Slider::SetHandleRect, scripting::Nullable<1>);
    t.Property("onValueChanged", UIEventOf<Slider, float>(&Slider::OnValueChanged));
  });

  scripting::RegisterEnum<ScrollBarDirection>("Engine.UI.ScrollBarDirection",
                                              EnumNamesOf(ScrollBarDirection{}));
  RegisterUIEventType<ScrollBar, float>("Engine.UI.ScrollBarEvent");
  // Unlike Slider, this binding exposes no minValue, maxValue or wholeNumbers; it has size and
  // numberOfSteps instead.
  RegisterComponentType<ScrollBar>("Engine.UI.ScrollBar", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    t.Property("value", &ScrollBar::Value, &ScrollBar::SetValue);
    t.Method("SetValueWithoutNotify", &ScrollBar::SetValueWithoutNotify).Named({"value"});
    t.Property("size", &ScrollBar::Size, &ScrollBar::SetSize);
    t.Property("numberOfSteps", &ScrollBar::NumberOfSteps, &ScrollBar::SetNumberOfSteps);
    t.Property("direction", &ScrollBar::Direction, &ScrollBar::SetDirection);
    t.Property("handleRect", &ScrollBar::HandleRect, &ScrollBar::SetHandleRect,
               scripting::Nullable<1>);
    t.Property("onValueChanged", UIEventOf<ScrollBar, float>(&ScrollBar::OnValueChanged));
  });
}

void RegisterScrollRectangle() {
  scripting::RegisterEnum<MovementType>("Engine.UI.MovementType", EnumNamesOf(MovementType{}));
  // The payload is one Vector2, so the event carries a single value and not two floats.
  RegisterUIEventType<ScrollRectangle, engine::Vector2>("Engine.UI.ScrollRectangleEvent");
  RegisterComponentType<ScrollRectangle>(
      "Engine.UI.ScrollRectangle", LuaAdding::Allowed, [](auto& t) {
        using S = ScrollRectangle;
        t.template Base<UIBehaviour>();
        t.Property("content", &S::Content, &S::SetContent, scripting::Nullable<1>);
        t.Property("viewport", &S::Viewport, &S::SetViewport, scripting::Nullable<1>);
        // Either scroll bar may be assigned nil, as may content and viewport, independently of the
        // others.
        t.Property("horizontalScrollBar", &S::HorizontalScrollBar, &S::SetHorizontalScrollBar,
                   scripting::Nullable<1>);
        t.Property("verticalScrollBar", &S::VerticalScrollBar, &S::SetVerticalScrollBar,
                   scripting::Nullable<1>);
        t.Property("horizontal", &S::Horizontal, &S::SetHorizontal);
        t.Property("vertical", &S::Vertical, &S::SetVertical);
        t.Property("movementType", &S::Movement, &S::SetMovement);
        t.Property("elasticity", &S::Elasticity, &S::SetElasticity);
        t.Property("inertia", &S::Inertia, &S::SetInertia);
        t.Property("decelerationRate", &S::DecelerationRate, &S::SetDecelerationRate);
        t.Property("scrollSensitivity", &S::ScrollSensitivity, &S::SetScrollSensitivity);
        t.Property("velocity", &S::Velocity, &S::SetVelocity);
        t.Method("StopMovement", &S::StopMovement);
        t.Property("horizontalNormalizedPosition", &S::HorizontalNormalizedPosition,
                   &S::SetHorizontalNormalizedPosition);
        t.Property("verticalNormalizedPosition", &S::VerticalNormalizedPosition,
                   &S::SetVerticalNormalizedPosition);
        t.Property("normalizedPosition", &S::NormalizedPosition, &S::SetNormalizedPositions);
        t.Property("onValueChanged", UIEventOf<S, engine::Vector2>(&S::OnValueChanged));
      });
}

void RegisterDropdown() {
  // Registered as a host type, not a value type; AddOptions below takes these options through
  // engine::Ref, not by value.
  scripting::RegisterHostType<DropdownOption>("Engine.UI.DropdownOption", [](auto& t) {
    t.Constructor();
    t.template Constructor<std::string>();
    // The image is the second constructor argument, hence Nullable<2>; the image field below takes
    // a single value and uses Nullable<1>.
    t.template Constructor<std::string, engine::Ref<engine::Sprite>>(scripting::Nullable<2>);
    t.Field("text", &DropdownOption::text);
    t.Field("image", &DropdownOption::image, scripting::Nullable<1>);
  });
  RegisterUIEventType<Dropdown, int>("Engine.UI.DropdownEvent");
  RegisterComponentType<Dropdown>("Engine.UI.Dropdown", LuaAdding::Allowed, [](auto& t) {
    t.template Base<Selectable>();
    // The dropdown's own list: dropdown.options:Add(...), then RefreshShownValue().
    t.Property("options", &Dropdown::Options, &Dropdown::SetOptions, scripting::Nullable<1>);
    t.Property("value", &Dropdown::Value, &Dropdown::SetValue);
    t.Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify).Named({"value"});
    t.Property("captionText", &Dropdown::CaptionText, &Dropdown::SetCaptionText,
               scripting::Nullable<1>);
    t.Property("captionImage", &Dropdown::CaptionImage, &Dropdown::SetCaptionImage,
               scripting::Nullable<1>);
    t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
    // The two AddOptions bindings differ in element type: plain strings here, option objects
    // below. Each lambda fixes the argument type, so the call inside it picks the matching C++
    // function.
    t.Method("AddOptions", [](Dropdown& d, const std::vector<std::string>& texts) {
       d.AddOptions(texts);
     }).Named({"options"});
    t.Method("AddOptions", [](Dropdown& d, const std::vector<engine::Ref<DropdownOption>>& o) {
       d.AddOptions(o);
     }).Named({"options"});
    t.Method("ClearOptions", &Dropdown::ClearOptions);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
    // isExpanded and listObject can be read but not assigned; scripts open or close the list with
    // Show and Hide.
    t.Property("isExpanded", &Dropdown::IsExpanded);
    t.Property("listObject", &Dropdown::ListObject);
    t.Property("onValueChanged", UIEventOf<Dropdown, int>(&Dropdown::OnValueChanged));
  });
}

void RegisterInputField() {
  scripting::RegisterEnum<ContentType>("Engine.UI.ContentType", EnumNamesOf(ContentType{}));
  scripting::RegisterEnum<LineType>("Engine.UI.LineType", EnumNamesOf(LineType{}));
  // One event type serves both onValueChanged and onEndEdit, since each is an event on InputField
  // with a string payload. The second event needs no registration of its own.
  RegisterUIEventType<InputField, std::string>("Engine.UI.InputFieldEvent");
  RegisterComponentType<InputField>("Engine.UI.InputField", LuaAdding::Allowed, [](auto& t) {
    using F = InputField;
    t.template Base<Selectable>();
    t.Property("text", &F::GetText, &F::SetText);
    t.Method("SetTextWithoutNotify", &F::SetTextWithoutNotify).Named({"text"});
    t.Property("characterLimit", &F::CharacterLimit, &F::SetCharacterLimit);
    t.Property("contentType", &F::GetContentType, &F::SetContentType);
    t.Property("lineType", &F::GetLineType, &F::SetLineType);
    t.Property("textComponent", &F::TextComponent, &F::SetTextComponent, scripting::Nullable<1>);
    t.Property("placeholder", &F::Placeholder, &F::SetPlaceholder, scripting::Nullable<1>);
    // Focus can only be read here; a script asks for a change through ActivateInputField or
    // DeactivateInputField.
    t.Property("isFocused", &F::IsFocused);
    t.Method("ActivateInputField", &F::ActivateInputField);
    t.Method("DeactivateInputField", &F::DeactivateInputField);
    t.Property("onValueChanged", UIEventOf<F, std::string>(&F::OnValueChanged));
    // Uses the same type arguments as onValueChanged, so just the member pointer tells the two
    // events apart, and mixing them up would still compile.
    t.Property("onEndEdit", UIEventOf<F, std::string>(&F::OnEndEdit));
  });
}

}  // namespace

void RegisterEngineUIControlsLuaTypes() {
  RegisterButtons();
  RegisterToggles();
  RegisterSliders();
  RegisterScrollRectangle();
  RegisterDropdown();
  RegisterInputField();
}

}  // namespace luabridge
