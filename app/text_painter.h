#pragma once
// Draws a text graphic through cairo with the DejaVu Sans font (Debian's
// fonts-dejavu-core, found by fontconfig): its lines laid out in its UI
// rectangle by its alignment, size, line spacing and wrap modes, placed by the
// object's transform.

#include "app/picture.h"
#include "app/pixel_mask.h"
#include "engine/math.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace app {

// The engine's one font family.
inline constexpr const char* kTextFont = engine::ui::kBuiltinFontFamily;

// colour is the text's colour as drawn: with the renderer's tint and the
// canvas groups' alpha. clip, when given, keeps the glyphs to its open pixels.
void PaintText(Picture& picture, const engine::ui::Text& text, engine::Color colour,
               const PixelMask* clip = nullptr);

}  // namespace app
