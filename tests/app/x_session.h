#pragma once
// What the live window's tests need of X: their own Xvfb server, a program
// run beside the test with its output in a file, and a window of it found,
// grabbed, clicked (XTest, as a real pointer) and closed (WM_DELETE_WINDOW,
// as a window manager's close button).

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace xsession {

using Seconds = std::chrono::duration<double>;

// An Xvfb server on a display number it picks itself (-displayfd), so tests
// running side by side never share one; stopped on destruction.
class VirtualDisplay {
 public:
  // The Xvfb program on the PATH; none when it is not installed.
  static std::optional<std::filesystem::path> FindXvfb();
  // Starts Xvfb with one screen of that size (24-bit); throws std::runtime_error.
  VirtualDisplay(const std::filesystem::path& xvfb, int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }  // ":N"
  Display* Connection() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// A program running beside the test, its stdout and stderr in one file;
// killed on destruction when still running.
class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment, const std::filesystem::path& output);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Its exit status once it has exited within the time; none otherwise (or
  // when it did not exit normally).
  std::optional<int> Wait(Seconds within);
  bool Running();
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;  // as waitpid gave it
  std::filesystem::path output_;
};

// An RGB picture, rows top first.
struct Grab {
  int width = 0, height = 0;
  std::vector<engine::Color32> pixels;
  engine::Color32 At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// A top-level window whose title starts with the prefix, once it is mapped.
std::optional<Window> WaitForWindow(Display* display, const std::string& title_prefix,
                                    Seconds within);
Grab GrabWindow(Display* display, Window window);
// The pointer to a point of the window (pixels from its top-left corner).
void MovePointer(Display* display, Window window, int x, int y);
// Pointer button 1 (left) to 3; 4 and 5 are the wheel's turns away from and
// towards the user.
void PressPointerButton(Display* display, unsigned button, bool down);
// A left click at a point of the window.
void ClickWindow(Display* display, Window window, int x, int y);
// The key pressed and released, with the keyboard's focus on the window (as a
// window manager gives it).
void TypeKey(Display* display, Window window, KeySym key);
// What a window manager's close button sends.
void CloseWindow(Display* display, Window window);

// Polls until check() holds or the time is up; whether it held.
template <class Check>
bool Eventually(Seconds within, Check check) {
  const auto end = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (check()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    struct timespec pause {
      0, 50'000'000
    };
    nanosleep(&pause, nullptr);
  }
}

}  // namespace xsession
