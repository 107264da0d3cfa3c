#pragma once
// The live window (--window): a desktop window that shows pictures of the
// screen, scaled to fit the window with the aspect kept, and turns what its
// user does into WindowEvents (app/window_input.h) in screen points. Its
// first size is the screen fitted to the desktop (app/window_fit.h); it may
// be resized. Made, used and closed on the main thread.
//
// The windowing library stays inside live_window.cpp: with it missing at
// build time, Open always throws WindowUnavailable saying so.

#include <memory>
#include <stdexcept>
#include <string>

#include "app/window_fit.h"
#include "app/window_input.h"

namespace app {

class Picture;

// No window can be had: no display, or none in this build. One line.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LiveWindow {
 public:
  // Opens and shows the window, titled `title`, for a screen of that size.
  // Throws WindowUnavailable.
  static std::unique_ptr<LiveWindow> Open(PixelSize screen, const std::string& title);
  virtual ~LiveWindow() = default;

  // Moves the events the window has had since the last call into the queue.
  virtual void TakeEvents(WindowInputQueue& queue) = 0;
  // Shows the picture (of the screen's size) until the next one.
  virtual void Show(Picture& picture) = 0;
};

}  // namespace app
