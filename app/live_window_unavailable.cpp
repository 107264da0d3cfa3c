// LiveWindow in a build without the windowing library.

#include "app/live_window.h"

namespace app {

std::unique_ptr<LiveWindow> LiveWindow::Open(PixelSize, const std::string&) {
  throw WindowUnavailable("this m3shell was built without SDL2, which the window needs");
}

}  // namespace app
