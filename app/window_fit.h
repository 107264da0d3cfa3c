#pragma once
// Where the screen goes in the live window: the window's first size (the
// screen scaled down to fit the desktop, aspect kept) and, for any window
// size, the largest rectangle of the screen's aspect centred in it, with the
// map from window points back to screen points.
//
// Window points are pixels from the window's top-left corner, y downwards;
// screen points are pixels from the screen's bottom-left corner, y upwards,
// as the UI's screen space and the input source's mouse position.

#include "engine/math.h"

namespace app {

struct PixelSize {
  int width = 0, height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The share of the desktop a new window may take: room is left for the
// window's frame and title bar, which the desktop's usable area includes.
inline constexpr double kDesktopShare = 0.9;

// The screen at the largest scale up to 1 whose size fits kDesktopShare of
// the desktop; each side at least 1 pixel.
PixelSize FitToDesktop(PixelSize screen, PixelSize desktop);

// The largest rectangle of the screen's aspect inside the window, centred
// (bars on two sides when the aspects differ). Empty for an empty window.
PixelRect Letterbox(PixelSize screen, PixelSize window);

// The screen point under a window point (the pixel's centre when given
// whole pixels), for the screen drawn at `view`; points outside the view map
// outside the screen. With nothing shown (an empty view) every point maps
// outside.
engine::Vector2 WindowToScreen(PixelSize screen, const PixelRect& view, float x, float y);

}  // namespace app
