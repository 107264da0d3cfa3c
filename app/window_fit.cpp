/*
 * Stateless arithmetic for fitting a screen into a desktop or window and mapping points back. Both
 * fits use the smaller of the two axis ratios so neither side overflows; the screen's sides are
 * divisors and must not be zero.
 */
#include "app/window_fit.h"

#include <algorithm>
#include <cmath>

namespace app {

PixelSize FitToDesktop(PixelSize screen, PixelSize desktop) {
  // A 1920x1080 screen on a 1280x720 desktop gets scale 0.6, so 1152x648.
  const double scale = std::min({1.0, kDesktopShare * desktop.width / screen.width,
                                 kDesktopShare * desktop.height / screen.height});
  auto side = [scale](int pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels * scale)));
  };
  return {side(screen.width), side(screen.height)};
}

PixelRect Letterbox(PixelSize screen, PixelSize window) {
  // An empty window would also give std::clamp an upper bound below 1.
  if (window.width <= 0 || window.height <= 0) return {};
  const double scale =
      std::min(double(window.width) / screen.width, double(window.height) / screen.height);
  // The side that fills the window is exact; the other is rounded.
  const int width =
      std::clamp(static_cast<int>(std::lround(screen.width * scale)), 1, window.width);
  const int height =
      std::clamp(static_cast<int>(std::lround(screen.height * scale)), 1, window.height);
  // An 800x600 screen in a 1920x1080 window scales by 1.8 to 1440x1080, at x 240.
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

engine::Vector2 WindowToScreen(PixelSize screen, const PixelRect& view, float x, float y) {
  if (view.width <= 0 || view.height <= 0) return {-1, -1};  // nothing is shown
  const float across = (x + 0.5f - view.x) * screen.width / view.width;
  const float down = (y + 0.5f - view.y) * screen.height / view.height;
  return {across, screen.height - down};
}

}  // namespace app
