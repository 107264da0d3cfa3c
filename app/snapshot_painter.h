#pragma once
// Pictures of the screen for people to look at (not pixel-exact): the root
// canvases in drawing order, each with its graphics in drawing order. A text
// is drawn through the font (text_painter.h). Any other graphic is drawn from
// the mesh its canvas renderer was given, or, when it was given none, from
// the mesh the graphic builds now; an image's triangles carry its sprite's
// texture. Vertex colours, the renderer's colour and alpha and the canvas
// groups' alpha all multiply. The screen starts as kScreenBackground.
//
// Masks clip what they mask (engine/ui/mask_base.h): a rectangle mask to the
// pixels whose centres lie in its region, a stencil mask to the pixels its
// graphic covers with any alpha, drawn as a shape; a hidden mask graphic is
// not drawn.

#include <filesystem>

#include "app/picture.h"

namespace engine {
class Engine;
}

namespace app {

inline constexpr engine::Color32 kScreenBackground{128, 128, 128, 255};

Picture PaintScreen(const engine::Engine& engine);

// PaintScreen as a PNG file, written whole; the folders above it are made
// when missing. Throws std::runtime_error naming the file (or the folder in
// the way) when it cannot be written.
void WriteSnapshot(const engine::Engine& engine, const std::filesystem::path& file);

}  // namespace app
