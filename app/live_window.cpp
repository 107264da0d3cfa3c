// LiveWindow through SDL2: a window with a renderer and one streaming texture
// of the screen's size, stretched (linear filtering) into the letterboxed view.

#include "app/live_window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "app/picture.h"

namespace app {
namespace {

std::string SdlError() {
  const std::string error = SDL_GetError();
  return error.empty() ? "no reason given" : error;
}

// The key's name in lower case: "a", "space", "left", "keypad enter".
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

class SdlWindow : public LiveWindow {
 public:
  explicit SdlWindow(PixelSize screen) : screen_(screen) {}

  // The window goes; SDL itself stays up until the process ends, which comes
  // next. Its shutdown would unload the X libraries it loaded, and memory
  // they keep would then be held by nothing (a leak to the leak checker).
  ~SdlWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  void Open(const std::string& title) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
      usable = {0, 0, screen_.width, screen_.height};
    const PixelSize size = FitToDesktop(screen_, {usable.w, usable.h});
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (!window_) throw WindowUnavailable("cannot open a window: " + SdlError());
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) throw WindowUnavailable("cannot draw in the window: " + SdlError());
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_.width, screen_.height);
    if (!texture_)
      throw WindowUnavailable("cannot hold a " + std::to_string(screen_.width) + "x" +
                              std::to_string(screen_.height) + " screen: " + SdlError());
  }

  void TakeEvents(WindowInputQueue& queue) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          queue.Push(WindowClosed{});
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) queue.Push(WindowClosed{});
          break;
        case SDL_MOUSEMOTION:
          queue.Push(PointerMoved{At(event.motion.x, event.motion.y)});
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (const int button = Button(event.button.button); button >= 0)
            queue.Push(MouseButtonChanged{button, event.type == SDL_MOUSEBUTTONDOWN,
                                          At(event.button.x, event.button.y)});
          break;
        case SDL_MOUSEWHEEL: {
          const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          queue.Push(WheelTurned{{event.wheel.preciseX * flip, event.wheel.preciseY * flip}});
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!event.key.repeat)
            queue.Push(KeyChanged{KeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN});
          break;
        default:
          break;
      }
    }
  }

  void Show(Picture& picture) override {
    cairo_surface_t* surface = picture.Surface();
    cairo_surface_flush(surface);
    // Cairo's ARGB32 is premultiplied; the screen is opaque, so the words read
    // the same as the texture's straight ARGB8888.
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PixelRect view = Letterbox(screen_, {width, height});
    const SDL_Rect target{view.x, view.y, view.width, view.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

 private:
  // The screen point under a window point, by the window's size now (the
  // same units as the mouse events').
  engine::Vector2 At(int x, int y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return WindowToScreen(screen_, Letterbox(screen_, {width, height}), float(x), float(y));
  }

  static int Button(Uint8 button) {
    switch (button) {
      case SDL_BUTTON_LEFT:
        return 0;
      case SDL_BUTTON_RIGHT:
        return 1;
      case SDL_BUTTON_MIDDLE:
        return 2;
      default:
        return -1;  // the input source has no others
    }
  }

  PixelSize screen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

std::unique_ptr<LiveWindow> LiveWindow::Open(PixelSize screen, const std::string& title) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // Without a desktop SDL would try each of its drivers (the attempts print
  // lines of their own) and settle on one that shows nothing. A driver named
  // in SDL_VIDEODRIVER is tried all the same.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
    throw WindowUnavailable("no display to open a window on (DISPLAY is not set)");
  // Ctrl-C and kill end the runner as they do without a window; SDL would
  // turn them into a close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string reason = SdlError();
    SDL_Quit();
    throw WindowUnavailable("no display to open a window on (" + reason + ")");
  }
  if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      driver == "offscreen" || driver == "dummy") {
    SDL_Quit();
    throw WindowUnavailable("no display to open a window on (SDL has only its " + driver +
                            " driver)");
  }
  auto window = std::make_unique<SdlWindow>(screen);
  window->Open(title);
  return window;
}

}  // namespace app
