/*
 * Describes the text renderer's types to the Lua bridge and adds its two components to the
 * engine's kinds. Each type gets a name under "TextRendering" and maps Lua members straight to C++
 * ones, so the checks and defaults are those of the C++ setters. TextBase extends the engine's
 * Graphic and is described before Text3D, which names it as its base.
 */
#include "engine/component_kinds.h"
#include "engine/ui/graphic.h"
#include "packages/color_gradient.h"
#include "packages/font_asset.h"
#include "packages/registration.h"
#include "packages/text_3d.h"
#include "packages/text_asset.h"
#include "packages/text_base.h"
#include "scripting/scripting.h"

namespace packages {

// Colours, rectangles, text alignments and graphics are the engine's, registered
// by the Lua bridge with the UI toolkit.
void RegisterTextRendering() {
  scripting::RegisterValueType<ColorGradient>("TextRendering.ColorGradient", [](auto& t) {
    t.Constructor();
    t.Constructor(scripting::Args<engine::Color>).Named({"color"});
    // The names pair with the arguments by position: top row left to right, then the bottom row.
    t.Constructor(scripting::Args<engine::Color, engine::Color, engine::Color, engine::Color>)
        .Named({"topLeft", "topRight", "bottomLeft", "bottomRight"});
    t.Field("topLeft", &ColorGradient::topLeft);
    t.Field("topRight", &ColorGradient::topRight);
    t.Field("bottomLeft", &ColorGradient::bottomLeft);
    t.Field("bottomRight", &ColorGradient::bottomRight);
  });

  scripting::RegisterHostType<FontAsset>("TextRendering.FontAsset", [](auto& t) {
    t.StaticMethod("Create", &FontAsset::Create).Named({"name"});
    t.StaticMethod("Find", &FontAsset::Find).Named({"name"});
    t.StaticProperty("Default", &FontAsset::Default);
    t.Property("name", &FontAsset::Name);
    t.Field("fallbacks", &FontAsset::fallbacks);
  });

  scripting::RegisterHostType<TextAsset>("TextRendering.TextAsset", [](auto& t) {
    t.Constructor(scripting::Args<std::string, std::string>).Named({"name", "text"});
    t.StaticMethod("Load", &TextAsset::Load).Named({"name"});
    t.Property("name", &TextAsset::Name, &TextAsset::SetName);
    // Without a setter, text and bytes are read-only from Lua; only the name can change after
    // construction.
    t.Property("text", &TextAsset::Text);
    t.Property("bytes", &TextAsset::Bytes);
  });

  scripting::RegisterEnum<OverflowMode>("TextRendering.OverflowMode", EnumNamesOf(OverflowMode{}));

  scripting::RegisterHostType<TextBase>("TextRendering.TextBase", [](auto& t) {
    t.template Base<engine::ui::Graphic>();
    t.Property("text", &TextBase::GetText, &TextBase::SetText);
    t.Method("SetText", &TextBase::SetText).Named({"text"});
    // Two overloads share this name: one argument replaces the text as it is, while a format and a
    // number go through FormatWithNumber, so SetText("{0:1} s", 2.5) shows "2.5 s".
    t.Method("SetText", &TextBase::SetFormattedText).Named({"format", "value"});
    t.Property("fontSize", &TextBase::FontSize, &TextBase::SetFontSize);
    t.Property("alignment", &TextBase::Alignment, &TextBase::SetAlignment);
    // Nil is let through to SetFont, which puts the default font asset in its place.
    t.Property("font", &TextBase::Font, &TextBase::SetFont, scripting::Nullable<1>);
    t.Property("enableWordWrapping", &TextBase::WordWrapping, &TextBase::SetWordWrapping);
    t.Property("overflowMode", &TextBase::Overflow, &TextBase::SetOverflow);
    t.Property("richText", &TextBase::RichText, &TextBase::SetRichText);
    t.Property("colorGradient", &TextBase::Gradient, &TextBase::SetGradient);
    t.Property("enableVertexGradient", &TextBase::VertexGradient, &TextBase::SetVertexGradient);
    // Both preferred sizes are measured again at each read, so a script that needs one repeatedly
    // should keep the value.
    t.Property("preferredWidth", &TextBase::PreferredWidth);
    t.Property("preferredHeight", &TextBase::PreferredHeight);
    t.Method("ForceMeshUpdate", &TextBase::ForceMeshUpdate);
  });
  engine::AddComponentKind(
      engine::ComponentKindOf<TextBase>("TextRendering.TextBase", engine::AddingByName::Allowed));

  // Adds no members of its own: what differs from TextBase is the C++ override that refuses
  // pointer hits.
  scripting::RegisterHostType<Text3D>("TextRendering.Text3D",
                                      [](auto& t) { t.template Base<TextBase>(); });
  engine::AddComponentKind(
      engine::ComponentKindOf<Text3D>("TextRendering.Text3D", engine::AddingByName::Allowed));
}

}  // namespace packages
