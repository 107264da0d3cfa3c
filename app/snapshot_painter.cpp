/*
 * Paints the engine's canvases into a picture in memory and can store it as a PNG. PaintScreen
 * settles pending layout, then walks the graphics in drawing order, asking Clips for the pixels
 * open to each one and handing both to PaintGraphic, which draws text or a mesh. Clips itself
 * calls PaintGraphic to draw a stencil mask's graphic as a shape. The clip masks are cached by
 * object for a single picture, so transforms and masks must not change while it is painted.
 */
#include "app/snapshot_painter.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/pixel_mask.h"
#include "app/text_painter.h"
#include "app/triangle_raster.h"
#include "engine/engine.h"
#include "engine/io/atomic_file.h"
#include "engine/log.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clipping.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rectangle_mask.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::Mesh;
using engine::ui::Graphic;

// Null for a graphic that is not an image, or whose sprite is missing or has no pixels; its mesh
// is then filled with colours alone.
const engine::Texture* TextureOf(const Graphic& graphic) {
  auto image = dynamic_cast<const engine::ui::Image*>(&graphic);
  if (!image || !image->GetSprite() || !image->GetSprite()->HasPixels()) return nullptr;
  return image->GetSprite()->GetTexture().get();
}

// How a graphic is put into a picture: as it looks, or as a mask's shape
// (every covered pixel opaque but for its texture's alpha).
enum class Look { AsDrawn, AsShape };

void PaintMesh(Picture& picture, const Graphic& graphic, const Mesh& mesh, engine::Color tint,
               Look look, const PixelMask* clip) {
  // Checked before the vertex, colour and triangle arrays are indexed below. A bad mesh costs only
  // its own graphic: it is logged and the rest of the picture goes on.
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
    // A shape ignores vertex colours, so a transparent vertex still covers its pixels. A mesh
    // without colours takes the tint alone.
    const engine::Color colour = look == Look::AsShape ? engine::Color{1, 1, 1, 1}
                                 : colours.empty()     ? tint
                                                       : colours[i] * tint;
    return RasterVertex{engine::ToVector2(world.MultiplyPoint(vertices[i])), colour,
                        uvs.empty() ? engine::Vector2{} : uvs[i]};
  };
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    const auto& triangles = mesh.Triangles(sub);
    // Comparing i + 2 with the size, rather than i with size - 2, keeps an empty list from
    // wrapping the unsigned count.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
      FillTriangle(picture, vertex(triangles[i]), vertex(triangles[i + 1]),
                   vertex(triangles[i + 2]), texture, clip);
  }
}

void PaintGraphic(Picture& picture, const Graphic& graphic, Look look, const PixelMask* clip) {
  const engine::ui::CanvasRenderer& renderer = graphic.Renderer();
  engine::Color tint = renderer.GetColor();
  // Alphas multiply: an opaque colour with renderer alpha 0.5 in groups of alpha 0.5 is drawn at
  // 0.25.
  tint.a *= renderer.GetAlpha() * engine::ui::EffectOfGroups(graphic.Owner()).alpha;
  // The shape case comes before the transparency test, so a mask graphic faded to nothing still
  // yields its shape.
  if (look == Look::AsShape)
    tint = {1, 1, 1, 1};
  else if (tint.a <= 0)
    return;
  // Text has to be caught before the mesh paths. Its own colour is multiplied in here because
  // PaintText uses no mesh whose vertices could carry it.
  if (auto text = dynamic_cast<const engine::ui::Text*>(&graphic)) {
    PaintText(picture, *text, look == Look::AsShape ? tint : text->GetColor() * tint, clip);
    return;
  }
  if (const auto& given = renderer.GetMesh()) {
    PaintMesh(picture, graphic, *given, tint, look, clip);
    return;
  }
  Mesh built;
  graphic.BuildMesh(built);
  PaintMesh(picture, graphic, built, tint, look, clip);
}

// Whether the graphic is a mask's own graphic that the mask keeps from view.
bool IsHiddenMaskGraphic(const Graphic& graphic) {
  // Every condition must hold: a mask that is not masking leaves its graphic visible, and other
  // graphics on the same object are still drawn.
  auto mask = graphic.Owner().GetComponent<engine::ui::Mask>();
  return mask && !mask->ShowMaskGraphic() && mask->IsMasking() && mask->MaskGraphic() == &graphic;
}

// The pixels open to the graphics below each masked object, made once per
// picture: those of the masked object above it, narrowed by every mask on it.
class Clips {
 public:
  Clips(int width, int height) : width_(width), height_(height) {}

  // Null when no mask clips the graphic.
  const PixelMask* For(const Graphic& graphic) {
    if (!graphic.IsClippedByMasks()) return nullptr;
    const engine::SceneObject* masked = engine::ui::NearestMaskedAncestor(graphic.Owner());
    return masked ? &Below(*masked) : nullptr;
  }

 private:
  // Recursion builds the outer masks first, so each result already holds the limits of all masked
  // ancestors. The returned reference stays valid as long as this Clips, since the map keeps its
  // entries and owns the masks through pointers.
  const PixelMask& Below(const engine::SceneObject& masked) {
    if (auto found = made_.find(&masked); found != made_.end()) return *found->second;
    const engine::SceneObject* outer = engine::ui::NearestMaskedAncestor(masked);
    // The outer mask is copied, because narrowing it in place would also clip graphics that lie
    // outside this object.
    auto clip = outer ? std::make_unique<PixelMask>(Below(*outer))
                      : std::make_unique<PixelMask>(width_, height_);
    for (const engine::ui::MaskBase* mask : engine::ui::MasksOn(masked)) {
      if (auto rectangle = dynamic_cast<const engine::ui::RectangleMask*>(mask)) {
        const engine::Rect r = rectangle->ClipRect();
        const engine::Matrix4x4 world = masked.GetTransform().LocalToWorldMatrix();
        auto corner = [&](float x, float y) {
          return engine::ToVector2(world.MultiplyPoint({x, y, 0}));
        };
        // The four corners go round the edge in order after the transform, so a rotated object
        // clips to a rotated region rather than to its bounding box.
        clip->KeepInside({corner(r.XMin(), r.YMin()), corner(r.XMin(), r.YMax()),
                          corner(r.XMax(), r.YMax()), corner(r.XMax(), r.YMin())});
      } else if (auto stencil = dynamic_cast<const engine::ui::Mask*>(mask)) {
        // Starts fully transparent, so any alpha found afterwards comes from the mask graphic. It
        // is painted unclipped because the outer limits are already in clip.
        Picture shape(width_, height_, {0, 0, 0, 0});
        PaintGraphic(shape, *stencil->MaskGraphic(), Look::AsShape, nullptr);
        clip->KeepWhereDrawn(shape);
      }
    }
    return *made_.emplace(&masked, std::move(clip)).first->second;
  }

  int width_, height_;
  std::map<const engine::SceneObject*, std::unique_ptr<PixelMask>> made_;
};

}  // namespace

Picture PaintScreen(const engine::Engine& engine) {
  // Layouts marked since the last frame's end are laid out before they are drawn.
  engine::ui::LayoutRebuilder::RebuildMarked();
  Picture picture(engine.ScreenWidth(), engine.ScreenHeight(), kScreenBackground);
  // Made after the layout rebuild, since the cached clips are computed from the transforms as they
  // stand.
  Clips clips(picture.Width(), picture.Height());
  for (const auto& canvas : engine::ui::Canvas::RootCanvasesInDrawOrder(engine))
    for (const auto& graphic : canvas->GraphicsInDrawOrder())
      if (!IsHiddenMaskGraphic(*graphic))
        PaintGraphic(picture, *graphic, Look::AsDrawn, clips.For(*graphic));
  return picture;
}

void WriteSnapshot(const engine::Engine& engine, const std::filesystem::path& file) {
  // Painting and encoding finish before the file is touched; an exception from them passes on
  // without the prefix added below.
  const std::string png = PaintScreen(engine).Png();
  try {  // the atomic write makes the missing folders, or says why it cannot
    engine::WriteFileAtomically(file, png);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("snapshot: ") + e.what());
  }
}

}  // namespace app
