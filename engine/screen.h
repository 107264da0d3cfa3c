#pragma once
// Screen facts beyond the size the engine is given. A headless engine has no
// physical screen: its density is a fixed 160 dpi (one point per pixel in
// phone layouts), and its orientation follows from its size.

namespace engine {

// Sleep time-outs with a meaning of their own (Engine::SleepTimeout).
inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSleepSetting = -2;

inline constexpr float kScreenDpi = 160;

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Portrait when the screen is at least as tall as it is wide.
constexpr ScreenOrientation OrientationOf(int width, int height) {
  return height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
