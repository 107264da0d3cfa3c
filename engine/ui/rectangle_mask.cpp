/*
 * Computes the padded clip region in local space and tests screen points against it.
 */
#include "engine/ui/rectangle_mask.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace engine::ui {

Rect RectangleMask::ClipRect() const {
  const Rect r = Rectangle().LocalRect();
  const Vector4 p = settings_.padding;
  // The far edge never passes the near one: edges 0 and 100 with insets 70 and 50 give 70 to 70.
  const float x_min = r.XMin() + p.x, x_max = std::max(x_min, r.XMax() - p.z);
  const float y_min = r.YMin() + p.y, y_max = std::max(y_min, r.YMax() - p.w);
  return Rect::MinMax(x_min, y_min, x_max, y_max);
}

bool RectangleMask::LetsThrough(Vector2 screen_point) const {
  Vector2 local;
  const Rect clip = ClipRect();
  return clip.width > 0 && clip.height > 0 &&
         Rectangle().ScreenPointToLocalPoint(screen_point, local) && clip.Contains(local);
}

}  // namespace engine::ui
