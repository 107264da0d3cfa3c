#include "engine/ui/mask.h"

#include <algorithm>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/render/mesh.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine::ui {

Graphic* Mask::MaskGraphic() const {
  auto graphic = Owner().GetComponent<Graphic>();
  return graphic && graphic->IsActiveAndEnabled() ? graphic.get() : nullptr;
}

bool Mask::IsMasking() const {
  return MaskBase::IsMasking() && MaskGraphic() != nullptr;
}

namespace {

// Twice the signed area of (a, b, p): which side of a-b the point is on.
float Side(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether the mesh covers the local point, and for a textured one whether
// the texture's pixel there is not fully transparent: the shape the painter
// clips to.
bool Covers(const Mesh& mesh, const Texture* texture, Vector2 point) {
  const auto& vertices = mesh.Vertices();
  const auto& uvs = mesh.UVs();
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    const auto& triangles = mesh.Triangles(sub);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const int k[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
      const Vector2 a{vertices[k[0]].x, vertices[k[0]].y}, b{vertices[k[1]].x, vertices[k[1]].y},
          c{vertices[k[2]].x, vertices[k[2]].y};
      const float area = Side(a, b, c);
      if (area == 0) continue;
      const float wa = Side(b, c, point) / area, wb = Side(c, a, point) / area;
      const float wc = 1 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      if (texture == nullptr || uvs.size() != vertices.size()) return true;
      const Vector2 uv = uvs[k[0]] * wa + uvs[k[1]] * wb + uvs[k[2]] * wc;
      const int x = std::clamp(static_cast<int>(uv.x * texture->Width()), 0, texture->Width() - 1);
      const int y =
          std::clamp(static_cast<int>(uv.y * texture->Height()), 0, texture->Height() - 1);
      if (texture->PixelAt(x, y).a > 0) return true;
    }
  }
  return false;
}

}  // namespace

bool Mask::LetsThrough(Vector2 screen_point) const {
  if (!Rectangle().ContainsScreenPoint(screen_point)) return false;
  const Graphic* graphic = MaskGraphic();
  if (graphic == nullptr) return true;
  Vector2 local;
  if (!graphic->Rectangle().ScreenPointToLocalPoint(screen_point, local)) return false;
  const Texture* texture = nullptr;
  if (auto* image = dynamic_cast<const Image*>(graphic))
    if (image->GetSprite() && image->GetSprite()->HasPixels())
      texture = image->GetSprite()->GetTexture().get();
  // The mesh the graphic shows; one built now when it has not been shown yet.
  if (const Ref<Mesh>& shown = graphic->Renderer().GetMesh()) return Covers(*shown, texture, local);
  Mesh mesh;
  graphic->BuildMesh(mesh);
  return Covers(mesh, texture, local);
}

}  // namespace engine::ui
