/*
 * Gives Lua the UI toolkit's enums, canvas group and text, then calls the registrations of the
 * remaining graphics, controls and layout. Each property pairs a getter with a setter, so an
 * assignment in Lua goes through the component's own setter rather than straight into a field.
 * Nothing is kept here between calls.
 */
#include "luabridge/ui_toolkit_lua.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "host/disposable_behaviour.h"
#include "luabridge/component_types.h"
#include "luabridge/ui_toolkit_parts_lua.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Ref;
using engine::ui::Button;
// The strings are the names scripts use, independent of the C++ enumerators: renaming an
// enumerator leaves scripts working, while changing a string breaks them. A new enumerator has no
// name in Lua until it gets a row here.
void RegisterValues() {
  using engine::ui::FillMethod;
  using engine::ui::ImageType;
  using engine::ui::TextAlignment;
  scripting::RegisterEnum<ImageType>("Engine.UI.ImageType", {{"Simple", ImageType::Simple},
                                                             {"Sliced", ImageType::Sliced},
                                                             {"Filled", ImageType::Filled}});
  scripting::RegisterEnum<FillMethod>("Engine.UI.FillMethod",
                                      {{"Horizontal", FillMethod::Horizontal},
                                       {"Vertical", FillMethod::Vertical},
                                       {"Radial90", FillMethod::Radial90},
                                       {"Radial180", FillMethod::Radial180},
                                       {"Radial360", FillMethod::Radial360}});
  // The Lua name differs from the C++ one: scripts write TextAnchor where the engine has
  // TextAlignment. Each value names the row, then the column, 3 by 3 for nine in all, so LowerLeft
  // is the bottom row at the left.
  scripting::RegisterEnum<TextAlignment>("Engine.UI.TextAnchor",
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
  using engine::ui::CanvasGroup;
  // Allowed lets scripts add the component with AddComponent, unlike LuaBehaviourManager, which is
  // registered as Refused.
  RegisterComponentType<CanvasGroup>("Engine.UI.CanvasGroup", LuaAdding::Allowed, [](auto& t) {
    // The builder's type is a template parameter of this lambda, so the template keyword is
    // required; without it the angle bracket would parse as a comparison.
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
  using engine::ui::Text;
  RegisterComponentType<Text>("Engine.UI.Text", LuaAdding::Allowed, [](auto& t) {
    // Text derives from the graphic chain rather than directly from Behaviour, so only what is
    // particular to text is listed here.
    t.template Base<engine::ui::MaskableGraphic>();
    t.Property("text", &Text::GetText, &Text::SetText);
    // Fonts, font styles and the wrap modes get their Lua types in RegisterUIGraphicsLuaTypes,
    // which runs after this function, so these properties are described before the types of their
    // values.
    t.Property("font", &Text::GetFont, &Text::SetFont);
    t.Property("fontStyle", &Text::Style, &Text::SetStyle);
    t.Property("fontSize", &Text::FontSize, &Text::SetFontSize);
    t.Property("alignment", &Text::Alignment, &Text::SetAlignment);
    t.Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow);
    t.Property("verticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow);
    t.Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing);
  });
}

}  // namespace

void RegisterUIToolkitLuaTypes() {
  RegisterValues();
  RegisterLayout();
  RegisterGraphics();
  RegisterUIGraphicsLuaTypes();
  RegisterUIControlsLuaTypes();
  RegisterUILayoutLuaTypes();
}

}  // namespace luabridge
