#include "app/snapshot_painter.h"

#include <stdexcept>
#include <string>

#include "app/text_painter.h"
#include "app/triangle_raster.h"
#include "engine/engine.h"
#include "engine/io/atomic_file.h"
#include "engine/log.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::Mesh;
using engine::ui::Graphic;

const engine::Texture* TextureOf(const Graphic& graphic) {
  auto image = dynamic_cast<const engine::ui::Image*>(&graphic);
  if (!image || !image->GetSprite() || !image->GetSprite()->HasPixels()) return nullptr;
  return image->GetSprite()->GetTexture().get();
}

void PaintMesh(Picture& picture, const Graphic& graphic, const Mesh& mesh, engine::Color tint) {
  if (const std::string problem = mesh.Problem(); !problem.empty()) {
    engine::Log::Error("snapshot: the mesh of " + graphic.Owner().Name() +
                       " is not drawn: " + problem);
    return;
  }
  const engine::Matrix4x4 world = graphic.Owner().GetTransform().LocalToWorldMatrix();
  const engine::Texture* texture = TextureOf(graphic);
  const auto& vertices = mesh.Vertices();
  const auto& colours = mesh.Colors();
  const auto& uvs = mesh.UVs();
  auto vertex = [&](int i) {
    return RasterVertex{engine::ToVector2(world.MultiplyPoint(vertices[i])),
                        (colours.empty() ? engine::Color{1, 1, 1, 1} : colours[i]) * tint,
                        uvs.empty() ? engine::Vector2{} : uvs[i]};
  };
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    const auto& triangles = mesh.Triangles(sub);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
      FillTriangle(picture, vertex(triangles[i]), vertex(triangles[i + 1]),
                   vertex(triangles[i + 2]), texture);
  }
}

void PaintGraphic(Picture& picture, const Graphic& graphic) {
  const engine::ui::CanvasRenderer& renderer = graphic.Renderer();
  engine::Color tint = renderer.GetColor();
  tint.a *= renderer.GetAlpha() * engine::ui::EffectOfGroups(graphic.Owner()).alpha;
  if (tint.a <= 0) return;
  if (auto text = dynamic_cast<const engine::ui::Text*>(&graphic)) {
    PaintText(picture, *text, text->GetColor() * tint);
    return;
  }
  if (const auto& given = renderer.GetMesh()) {
    PaintMesh(picture, graphic, *given, tint);
    return;
  }
  Mesh built;
  graphic.BuildMesh(built);
  PaintMesh(picture, graphic, built, tint);
}

}  // namespace

Picture PaintScreen(const engine::Engine& engine) {
  // Layouts marked since the last frame's end are laid out before they are drawn.
  engine::ui::LayoutRebuilder::RebuildMarked();
  Picture picture(engine.ScreenWidth(), engine.ScreenHeight(), kScreenBackground);
  for (const auto& canvas : engine::ui::Canvas::RootCanvasesInDrawOrder(engine))
    for (const auto& graphic : canvas->GraphicsInDrawOrder()) PaintGraphic(picture, *graphic);
  return picture;
}

void WriteSnapshot(const engine::Engine& engine, const std::filesystem::path& file) {
  const std::string png = PaintScreen(engine).Png();
  try {  // the atomic write makes the missing folders, or says why it cannot
    engine::WriteFileAtomically(file, png);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("snapshot: ") + e.what());
  }
}

}  // namespace app
