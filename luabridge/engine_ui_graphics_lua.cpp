/*
 * Makes the drawn side of the UI toolkit usable from Lua: enums, graphics, text, fonts, outlines
 * and masks. The helpers bind Lua names to engine getters, setters and methods, and the public
 * function at the end runs them in order. The graphic types form a chain, Graphic, then
 * MaskableGraphic, then Image and Text, and each link is registered before the types that name it
 * as Base. UIBehaviour, the base under that chain, is registered by the layout bindings and not
 * here. No state is kept in this code between calls.
 */
#include "luabridge/engine_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/raycaster.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_combine.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/outline.h"
#include "engine/ui/rectangle_mask.h"
#include "engine/ui/text.h"
#include "luabridge/component_types.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using namespace engine::ui;

// Each call passes a value-initialized enumerator, so what tells the EnumNamesOf calls apart is
// the type of the argument, not its value.
void RegisterEnums() {
  using engine::ui::FillMethod;
  using engine::ui::HorizontalWrapMode;
  using engine::ui::ImageType;
  using engine::ui::TextAlignment;
  using engine::ui::VerticalWrapMode;
  scripting::RegisterEnum<ImageType>("Engine.UI.ImageType", EnumNamesOf(ImageType{}));
  scripting::RegisterEnum<FillMethod>("Engine.UI.FillMethod", EnumNamesOf(FillMethod{}));
  // Scripts see this enum as TextAnchor although the C++ type is TextAlignment; renaming the C++
  // type must leave this string alone, or scripts that use it break.
  scripting::RegisterEnum<TextAlignment>("Engine.UI.TextAnchor", EnumNamesOf(TextAlignment{}));
  scripting::RegisterEnum<FontStyle>("Engine.UI.FontStyle", EnumNamesOf(FontStyle{}));
  scripting::RegisterEnum<HorizontalWrapMode>("Engine.UI.HorizontalWrapMode",
                                              EnumNamesOf(HorizontalWrapMode{}));
  scripting::RegisterEnum<VerticalWrapMode>("Engine.UI.VerticalWrapMode",
                                            EnumNamesOf(VerticalWrapMode{}));
}

void RegisterGraphics() {
  // Graphics add their renderer themselves; files name it for its colour and alpha.
  engine::AddComponentKind(engine::ComponentKindOf<CanvasRenderer>("Engine.UI.CanvasRenderer",
                                                                   engine::AddingByName::Allowed));
  // Refused keeps scripts from adding a plain Graphic. It is registered for the members that Image
  // and Text inherit through MaskableGraphic.
  RegisterComponentType<Graphic>("Engine.UI.Graphic", LuaAdding::Refused, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("color", &Graphic::GetColor, &Graphic::SetColor);
    t.Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    // Turns the engine's reference into a pointer to the graphic's own rectangle. Neither this
    // property nor canvas has a setter, so a script cannot assign another one.
    t.Property("rectangle", [](const Graphic& g) { return &g.Rectangle(); });
    t.Property("canvas", &Graphic::OwningCanvas);
    t.Method("RebuildMesh", &Graphic::RebuildMesh);
  });
  RegisterComponentType<MaskableGraphic>(
      "Engine.UI.MaskableGraphic", LuaAdding::Refused, [](auto& t) {
        t.template Base<Graphic>();
        t.Property("maskable", &MaskableGraphic::Maskable, &MaskableGraphic::SetMaskable);
      });
  RegisterComponentType<Image>("Engine.UI.Image", LuaAdding::Allowed, [](auto& t) {
    t.template Base<MaskableGraphic>();
    // Nullable<1> marks the setter's argument as one that may be nil, so a script can take the
    // sprite away again.
    t.Property("sprite", &Image::GetSprite, &Image::SetSprite, scripting::Nullable<1>);
    t.Property("type", &Image::Type, &Image::SetType);
    t.Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
    t.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    t.Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
    t.Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise);
    t.Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
    t.Method("SetNativeSize", &Image::SetNativeSize);
  });
  RegisterComponentType<GraphicRaycaster>(
      "Engine.UI.GraphicRaycaster", LuaAdding::Allowed, [](auto& t) {
        t.template Base<engine::Raycaster>();
        t.Method("Raycast", [](GraphicRaycaster& r, engine::PointerEventData& data,
                               const scripting::HostList<engine::RaycastResult>& results) {
          // The list is the caller's own and is handed on for the results, so nil leaves nowhere
          // to put them. Throwing here keeps the next line from dereferencing an empty handle.
          if (!results) throw std::invalid_argument("Raycast needs a list of raycast results");
          r.Raycast(data, *results);
        });
      });
}

void RegisterText() {
  using engine::ui::Graphic;
  using engine::ui::Text;
  // Colour, raycastTarget and maskable come through the base, which RegisterGraphics has
  // registered earlier, so just the text's own members are listed.
  RegisterComponentType<Text>("Engine.UI.Text", LuaAdding::Allowed, [](auto& t) {
    t.template Base<engine::ui::MaskableGraphic>();
    t.Property("text", &Text::GetText, &Text::SetText);
    // Accepts nil in the same way as the sprite of an Image.
    t.Property("font", &Text::GetFont, &Text::SetFont, scripting::Nullable<1>);
    t.Property("fontStyle", &Text::Style, &Text::SetStyle);
    t.Property("fontSize", &Text::FontSize, &Text::SetFontSize);
    t.Property("alignment", &Text::Alignment, &Text::SetAlignment);
    t.Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow);
    t.Property("verticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow);
    t.Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing);
  });
}

void RegisterFonts() {
  // CS.Engine.UI.Font(name[, size]) names a font; every text is drawn with the
  // engine's one family (Font.builtin), which Font.Find answers by its name.
  scripting::RegisterHostType<Font>("Engine.UI.Font", [](auto& t) {
    t.template Base<engine::Object>();
    // Two overloads let a script leave the size out or give it as a second, integer argument.
    t.template Constructor<std::string>();
    t.template Constructor<std::string, int>();
    // Has no setter: a script gives a font its size at construction, whereas a Text has a fontSize
    // of its own that can be written.
    t.Property("fontSize", &Font::FontSize);
    t.StaticProperty("builtin", [] { return Font::Builtin(); });
    t.StaticMethod("Find", &Font::Find).Named({"name"});
  });
}

void RegisterOutline() {
  // An outline is a UIBehaviour and not a Graphic, so it inherits no color property; its colour is
  // the separate effectColor.
  RegisterComponentType<Outline>("Engine.UI.Outline", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("effectColor", &Outline::EffectColor, &Outline::SetEffectColor);
    t.Property("effectDistance", &Outline::EffectDistance, &Outline::SetEffectDistance);
    t.Property("useGraphicAlpha", &Outline::UseGraphicAlpha, &Outline::SetUseGraphicAlpha);
  });
}

void RegisterMasks() {
  RegisterComponentType<RectangleMask>("Engine.UI.RectangleMask", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("padding", &RectangleMask::Padding, &RectangleMask::SetPadding);
    t.Property("rectangle", [](const RectangleMask& m) { return &m.Rectangle(); });
  });
  RegisterComponentType<Mask>("Engine.UI.Mask", LuaAdding::Allowed, [](auto& t) {
    t.template Base<UIBehaviour>();
    t.Property("showMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic);
    // Getter only, like rectangle below: a script can reach the mask's graphic but cannot assign a
    // different one here.
    t.Property("graphic", &Mask::MaskGraphic);
    t.Property("rectangle", [](const Mask& m) { return &m.Rectangle(); });
  });
}

}  // namespace

// RegisterGraphics comes before RegisterText because Text names MaskableGraphic as its base, and
// the enums come before the properties that use them.
void RegisterEngineUIGraphicsLuaTypes() {
  RegisterEnums();
  RegisterGraphics();
  RegisterText();
  RegisterFonts();
  RegisterOutline();
  RegisterMasks();
}

}  // namespace luabridge
