/*
 * Turns a graphic's mesh into five layers of the same vertices: four shifted, recoloured copies,
 * then the original. The new arrays are built beside the old ones and written back at the end,
 * since every copy reads the unmodified mesh. Vertices, colours and triangles share one layer
 * order, so a whole layer is reached by adding a multiple of the vertex count.
 */
#include "engine/ui/outline.h"

#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene_object.h"

namespace engine::ui {

void Outline::SetEffectDistance(Vector2 distance) {
  constexpr float kLimit = 600;
  distance_ = {Clamp(distance.x, -kLimit, kLimit), Clamp(distance.y, -kLimit, kLimit)};
}

void Outline::ModifyMesh(Mesh& mesh) const {
  const auto& vertices = mesh.Vertices();
  const int n = static_cast<int>(vertices.size());
  if (n == 0) return;
  const Vector2 d = distance_;
  const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};

  std::vector<Vector3> out_vertices;
  std::vector<Color> out_colors;
  std::vector<Vector2> out_uvs;
  const auto& colors = mesh.Colors();
  const auto& uvs = mesh.UVs();
  for (const Vector2 offset : offsets)
    for (int i = 0; i < n; ++i) {
      out_vertices.push_back({vertices[i].x + offset.x, vertices[i].y + offset.y, vertices[i].z});
      Color c = color_;
      // A mesh without colours counts as fully opaque, matching the white it gets below; an effect
      // alpha of 0.5 over a vertex alpha of 0.5 gives 0.25.
      if (use_graphic_alpha_) c.a *= colors.empty() ? 1 : colors[i].a;
      out_colors.push_back(c);
      if (!uvs.empty()) out_uvs.push_back(uvs[i]);
    }
  // The graphic itself last, so it is drawn over its outline.
  out_vertices.insert(out_vertices.end(), vertices.begin(), vertices.end());
  if (colors.empty())
    out_colors.insert(out_colors.end(), n, Color{1, 1, 1, 1});
  else
    out_colors.insert(out_colors.end(), colors.begin(), colors.end());
  out_uvs.insert(out_uvs.end(), uvs.begin(), uvs.end());

  std::vector<std::vector<int>> sub_meshes;
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    const auto& triangles = mesh.Triangles(sub);
    std::vector<int> out;
    // Copy 4 is the graphic itself: with n = 4, index 2 becomes 2, 6, 10, 14 and 18.
    for (int copy = 0; copy <= 4; ++copy)
      for (int index : triangles) out.push_back(index + copy * n);
    sub_meshes.push_back(std::move(out));
  }
  mesh.SetVertices(std::move(out_vertices));
  mesh.SetColors(std::move(out_colors));
  mesh.SetUVs(std::move(out_uvs));
  for (int sub = 0; sub < static_cast<int>(sub_meshes.size()); ++sub)
    mesh.SetTriangles(std::move(sub_meshes[sub]), sub);
}

}  // namespace engine::ui
