/*
 * Builds the mesh of an image from its sprite, type and fill settings. PopulateMesh takes the area
 * from DrawingRect and the sprite's texture rectangle, then adds one quad, up to nine for a sliced
 * sprite with borders, or a filled part; AddFilled passes the radial methods on to AddRadial,
 * which makes a triangle fan. Fills cut positions and texture coordinates in the same proportion,
 * so a partial fill uncovers the sprite instead of squeezing it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "engine/math.h"

namespace engine::ui {
namespace {

// Where a point of rect lands in the texture rectangle uv.
Vector2 MapToUV(Vector2 p, const Rect& rect, const Rect& uv) {
  // A rectangle without width or height maps to the start of uv on that axis, which avoids
  // dividing by zero.
  float fx = rect.width == 0 ? 0 : (p.x - rect.x) / rect.width;
  float fy = rect.height == 0 ? 0 : (p.y - rect.y) / rect.height;
  return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180;
}

// Where a ray from centre at the angle leaves the rectangle.
Vector2 BoundaryPoint(Vector2 centre, float degrees, const Rect& rect) {
  Vector2 d{std::cos(Radians(degrees)), std::sin(Radians(degrees))};
  float t = std::numeric_limits<float>::max();
  // Direction components this close to zero are skipped. The cosine of 90 degrees comes out in
  // float as a tiny nonzero number; for a centre lying on an edge, the zero distance to that edge
  // would give t = 0 and pull the point back onto the centre.
  constexpr float kEps = 1e-6f;
  if (d.x > kEps) t = std::min(t, (rect.XMax() - centre.x) / d.x);
  if (d.x < -kEps) t = std::min(t, (rect.XMin() - centre.x) / d.x);
  if (d.y > kEps) t = std::min(t, (rect.YMax() - centre.y) / d.y);
  if (d.y < -kEps) t = std::min(t, (rect.YMin() - centre.y) / d.y);
  return centre + d * t;
}

}  // namespace

void Image::SetFillOrigin(int origin) {
  // AddRadial indexes its four-entry tables with this value, so it must stay within 0 to 3.
  fill_origin_ = std::clamp(origin, 0, 3);
}

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) throw std::invalid_argument("a fill amount must be a number");
  fill_amount_ = Clamp01(amount);
}

Vector2 Image::NativeSize() const {
  if (!sprite_) return {};
  return sprite_->Size() * (Sprite::kReferencePixelsPerUnit / sprite_->PixelsPerUnit());
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  Rectangle().SetAnchorMax(Rectangle().AnchorMin());
  Rectangle().SetSizeDelta(NativeSize());
}

Rect Image::DrawingRect() const {
  Rect rect = Rectangle().LocalRect();
  if (!preserve_aspect_ || !sprite_ || type_ == ImageType::Sliced || rect.width <= 0 ||
      rect.height <= 0)
    return rect;
  float sprite_ratio = sprite_->Width() / sprite_->Height();
  Vector2 pivot = Rectangle().Pivot();
  // A sprite wider in proportion than the rectangle keeps the full width and gives up height;
  // otherwise it gives up width. A 2:1 sprite in a 100 by 100 rectangle becomes 50 high, and a
  // pivot of 0.5 moves it up by 25.
  if (sprite_ratio > rect.width / rect.height) {
    float height = rect.width / sprite_ratio;
    rect.y += (rect.height - height) * pivot.y;
    rect.height = height;
  } else {
    float width = rect.height * sprite_ratio;
    rect.x += (rect.width - width) * pivot.x;
    rect.width = width;
  }
  return rect;
}

void Image::PopulateMesh(Mesh& mesh) const {
  MeshBuilder builder;
  // A sprite whose pixels were destroyed leaves nothing to draw; it would
  // otherwise show as a plain box of the image's colour.
  if (sprite_ && !sprite_->HasPixels()) return builder.FillMesh(mesh);
  Rect rect = DrawingRect();
  Rect uv = sprite_ ? sprite_->UVRect() : Rect{0, 0, 1, 1};
  switch (type_) {
    case ImageType::Simple:
      builder.AddQuad(rect, uv, GetColor());
      break;
    case ImageType::Sliced:
      AddSliced(builder, rect, uv);
      break;
    case ImageType::Filled:
      AddFilled(builder, rect, uv);
      break;
  }
  builder.FillMesh(mesh);
}

void Image::AddSliced(MeshBuilder& builder, const Rect& rect, const Rect& uv) const {
  Vector4 border = sprite_ ? sprite_->Border() : Vector4{};
  if (border == Vector4{}) return builder.AddQuad(rect, uv, GetColor());
  // Border pixels in UI units; borders wider than the rectangle shrink together.
  float k = Sprite::kReferencePixelsPerUnit / sprite_->PixelsPerUnit();
  float left = border.x * k, bottom = border.y * k, right = border.z * k, top = border.w * k;
  if (left + right > rect.width) {
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no middle
    // column.
    float f = rect.width / (left + right);
    left *= f, right *= f;
  }
  if (bottom + top > rect.height) {
    float f = rect.height / (bottom + top);
    bottom *= f, top *= f;
  }
  float tw = float(sprite_->GetTexture()->Width()), th = float(sprite_->GetTexture()->Height());
  float xs[4] = {rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax()};
  float ys[4] = {rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax()};
  // Texture coordinates use the unscaled border pixels, so a shrunk border still shows its whole
  // part of the sprite.
  float us[4] = {uv.XMin(), uv.XMin() + border.x / tw, uv.XMax() - border.z / tw, uv.XMax()};
  float vs[4] = {uv.YMin(), uv.YMin() + border.y / th, uv.YMax() - border.w / th, uv.YMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        builder.AddQuad(Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                        Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), GetColor());
}

void Image::AddFilled(MeshBuilder& builder, const Rect& rect, const Rect& uv) const {
  if (fill_amount_ <= 0) return;
  bool horizontal = fill_method_ == FillMethod::Horizontal;
  if (!horizontal && fill_method_ != FillMethod::Vertical) return AddRadial(builder, rect, uv);
  Rect part = rect, part_uv = uv;
  float& extent = horizontal ? part.width : part.height;
  float& start = horizontal ? part.x : part.y;
  float& uv_extent = horizontal ? part_uv.width : part_uv.height;
  float& uv_start = horizontal ? part_uv.x : part_uv.y;
  if (fill_origin_ >= 1) {  // grows from the right or top edge
    // The start must move before the extent is scaled, as both steps read the full extent. With a
    // width of 200 and an amount of 0.25 the start moves by 150 and the width becomes 50.
    start += extent * (1 - fill_amount_);
    uv_start += uv_extent * (1 - fill_amount_);
  }
  extent *= fill_amount_;
  uv_extent *= fill_amount_;
  builder.AddQuad(part, part_uv, GetColor());
}

void Image::AddRadial(MeshBuilder& builder, const Rect& rect, const Rect& uv) const {
  // A fan around the centre of the sweep: from the start angle over
  // range * fill_amount degrees, through every rectangle corner on the way.
  const Vector2 corners[4] = {
      rect.Min(), {rect.XMin(), rect.YMax()}, rect.Max(), {rect.XMax(), rect.YMin()}};
  const Vector2 edge_middles[4] = {{rect.Center().x, rect.YMin()},
                                   {rect.XMin(), rect.Center().y},
                                   {rect.Center().x, rect.YMax()},
                                   {rect.XMax(), rect.Center().y}};
  int o = fill_origin_;
  Vector2 centre;
  float range, first;  // the sweep covers [first, first + range] degrees
  if (fill_method_ == FillMethod::Radial90) {
    static constexpr float kCornerFirst[4] = {0, 270, 180, 90};
    centre = corners[o], range = 90, first = kCornerFirst[o];
  } else if (fill_method_ == FillMethod::Radial180) {
    static constexpr float kEdgeFirst[4] = {0, 270, 180, 90};
    centre = edge_middles[o], range = 180, first = kEdgeFirst[o];
  } else {
    static constexpr float kStart[4] = {270, 0, 90, 180};
    centre = rect.Center(), range = 360, first = kStart[o];
  }
  float direction = fill_clockwise_ ? -1 : 1;
  // A clockwise sweep runs down from the far end of the range: radial 90 from the bottom-left
  // starts at 90 degrees and falls towards 0. A full circle ends where it begins, so it needs no
  // shift.
  float start = fill_clockwise_ && range < 360 ? first + range : first;
  float sweep = range * fill_amount_;

  std::vector<float> progress = {0};  // degrees along the sweep
  // A corner the sweep passes needs its own vertex, or a triangle would cut straight across it. In
  // a square filled by half, clockwise from the top, start is 90 and sweep 180; the corners lie
  // 45, 135, 225 and 315 degrees along, so the first two are kept and three triangles result.
  for (const Vector2& corner : corners) {
    Vector2 d = corner - centre;
    // For radial 90 the centre is itself a corner, and no angle leads from it to itself.
    if (std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f) continue;
    float angle = std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
    float along = Repeat((angle - start) * direction, 360.0f);
    if (along > 0 && along < sweep) progress.push_back(along);
  }
  std::sort(progress.begin(), progress.end());
  progress.push_back(sweep);

  Color color = GetColor();
  int hub = builder.AddVertex(centre, MapToUV(centre, rect, uv), color);
  int previous = -1;
  for (float along : progress) {
    Vector2 p = BoundaryPoint(centre, start + direction * along, rect);
    int index = builder.AddVertex(p, MapToUV(p, rect, uv), color);
    if (previous >= 0) {
      // Clockwise winding, as the quads have.
      if (fill_clockwise_)
        builder.triangles.insert(builder.triangles.end(), {hub, previous, index});
      else
        builder.triangles.insert(builder.triangles.end(), {hub, index, previous});
    }
    previous = index;
  }
}

}  // namespace engine::ui
