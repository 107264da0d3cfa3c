// Text settings and effects under CS.Engine.UI: fonts, font styles, wrap
// modes, the outline effect.
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "luabridge/component_types.h"
#include "luabridge/ui_toolkit_parts_lua.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using namespace engine::ui;

// Binds the font type and the enums that Text's style and overflow properties take. A font is an
// engine object rather than a component, so scripts construct it instead of adding it to a scene
// object.
void RegisterFonts() {
  scripting::RegisterEnum<FontStyle>("Engine.UI.FontStyle",
                                     {{"Normal", FontStyle::Normal},
                                      {"Bold", FontStyle::Bold},
                                      {"Italic", FontStyle::Italic},
                                      {"BoldAndItalic", FontStyle::BoldAndItalic}});
  // CS.Engine.UI.Font(name[, size]) names a font; every text is drawn with the
  // engine's one family (Font.builtin), which Font.Find answers by its name.
  scripting::RegisterHostType<Font>("Engine.UI.Font", [](auto& t) {
    t.template Base<engine::Object>();
    t.template Constructor<std::string>();
    t.template Constructor<std::string, int>();
    // Has no setter: a script chooses the size in the constructor, and makes another font for a
    // different size.
    t.Property("fontSize", &Font::FontSize);
    // The lambda runs on every read, so Font::Builtin() is called when a script asks for it and
    // not during registration.
    t.StaticProperty("builtin", [] { return Font::Builtin(); });
    t.StaticMethod("Find", &Font::Find);
  });
  // Both wrap enums have an Overflow value, but they are separate types, one for each direction.
  scripting::RegisterEnum<HorizontalWrapMode>(
      "Engine.UI.HorizontalWrapMode",
      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  scripting::RegisterEnum<VerticalWrapMode>(
      "Engine.UI.VerticalWrapMode",
      {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

// Binds the outline as a component of its own, which a script adds to an object and then adjusts
// through three settings.
void RegisterOutline() {
  RegisterComponentType<Outline>("Engine.UI.Outline", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("effectColor", &Outline::EffectColor, &Outline::SetEffectColor);
    t.Property("effectDistance", &Outline::EffectDistance, &Outline::SetEffectDistance);
    t.Property("useGraphicAlpha", &Outline::UseGraphicAlpha, &Outline::SetUseGraphicAlpha);
  });
}

}  // namespace

void RegisterUIGraphicsLuaTypes() {
  RegisterFonts();
  RegisterOutline();
}

}  // namespace luabridge
