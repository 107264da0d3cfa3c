/*
 * Runs a private X server and a program as child processes, then finds, grabs and drives the
 * program's window over the test's own X connection. Both process classes pass their pid to the
 * same two helpers, which poll with waitpid and keep the raw status, so that a reaped pid is not
 * used again. The display has to exist before the program that draws on it, and WaitForWindow
 * supplies the window that the grabbing and input functions take. Those input functions flush
 * without waiting for the program to react, so a test has to poll for the effect.
 */
#include "tests/app/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/io/whole_file.h"

namespace xsession {
namespace {

// execv wants a null-terminated array of mutable char pointers. These point into the strings' own
// buffers, so the vector passed in must outlive the result and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Once a status is stored the pid is not waited on again: the kernel may have given a reaped pid
// to another process. With WNOHANG waitpid returns 0 while the child runs, which reads as not
// exited; with flags 0 it blocks.
bool Exited(pid_t pid, std::optional<int>& status, int flags) {
  if (status) return true;
  int raw = 0;
  if (::waitpid(pid, &raw, flags) != pid) return false;
  status = raw;
  return true;
}

void Stop(pid_t pid, std::optional<int>& status) {
  // The guard on pid matters because kill treats 0 as the caller's process group and -1 as every
  // process it may signal.
  if (pid <= 0 || Exited(pid, status, WNOHANG)) return;
  ::kill(pid, SIGTERM);
  // 100 polls 20 ms apart give the process about two seconds to end on SIGTERM.
  for (int i = 0; i < 100; ++i) {
    if (Exited(pid, status, WNOHANG)) return;
    ::usleep(20'000);
  }
  ::kill(pid, SIGKILL);
  // Blocks until the process is reaped, so no zombie remains. SIGKILL cannot be caught, so the
  // wait ends.
  Exited(pid, status, 0);
}

}  // namespace

std::optional<std::filesystem::path> VirtualDisplay::FindXvfb() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  // The first match in PATH order wins. An empty entry gives the relative path "Xvfb", which means
  // the current folder.
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "Xvfb";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& xvfb, int width, int height) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  // The pipe's write end is passed by number. pipe() sets no close-on-exec flag, so the descriptor
  // is still open under that number after execv.
  std::vector<std::string> args = {
      xvfb.string(), "-displayfd", std::to_string(pipe_fds[1]),
      "-screen",     "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten",   "tcp"};
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(pipe_fds[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // execv returns only on failure. _exit then leaves without running the test process's exit
    // handlers or flushing its copied buffers.
    auto argv = Pointers(args);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  if (pid_ < 0) {
    ::close(pipe_fds[0]);
    throw std::runtime_error("fork failed");
  }
  // Xvfb writes the display number once it takes connections.
  std::string number;
  pollfd wait{pipe_fds[0], POLLIN, 0};
  // The number may arrive in pieces, "1" and then "2\n", so reading goes on to the newline. The
  // parent has closed its write end, so a server that dies early makes read return 0 and ends the
  // loop before the 10 s timeout.
  while (number.find('\n') == std::string::npos && ::poll(&wait, 1, 10'000) > 0) {
    char buffer[16];
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, size_t(got));
  }
  ::close(pipe_fds[0]);
  if (number.find('\n') == std::string::npos) {
    // A constructor that throws gets no destructor call, so the server has to be stopped here.
    std::optional<int> status;
    Stop(pid_, status);
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) {
    std::optional<int> status;
    Stop(pid_, status);
    throw std::runtime_error("cannot connect to Xvfb on " + name_);
  }
}

VirtualDisplay::~VirtualDisplay() {
  // Closed before the server stops: Xlib's default handler ends the whole process when a
  // connection breaks.
  if (display_) XCloseDisplay(display_);
  std::optional<int> status;
  Stop(pid_, status);
}

Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment, const std::filesystem::path& output)
    : output_(output) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  pid_ = ::fork();
  if (pid_ == 0) {
    // Both streams share one open file and so one write position, which keeps stderr from
    // overwriting stdout.
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // putenv keeps the pointer instead of copying, which is fine here as the strings stay in place
    // until execv.
    for (const auto& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    auto argv = Pointers(args);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

Child::~Child() {
  Stop(pid_, status_);
}

std::optional<int> Child::Wait(Seconds within) {
  Eventually(within, [this] { return Exited(pid_, status_, WNOHANG); });
  // None covers both a timeout and death by a signal. In the second case the status is stored all
  // the same, so Running() then gives false.
  if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
  return WEXITSTATUS(*status_);
}

bool Child::Running() {
  return !Exited(pid_, status_, WNOHANG);
}

std::string Child::Output() const {
  std::error_code ec;
  // The child creates the file itself, so just after the fork it may not exist yet, and that reads
  // as empty output.
  if (!std::filesystem::exists(output_, ec)) return {};
  return engine::ReadExistingFile(output_);
}

std::optional<Window> WaitForWindow(Display* display, const std::string& title_prefix,
                                    Seconds within) {
  std::optional<Window> found;
  Eventually(within, [&] {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
      return false;
    // Looks at direct children of the root and stops at the first match. The window must be
    // viewable, not merely created, because XGetImage fails on one that is not.
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes attributes;
      if (XFetchName(display, children[i], &name) && name &&
          std::string(name).rfind(title_prefix, 0) == 0 &&
          XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found.has_value();
  });
  return found;
}

Grab GrabWindow(Display* display, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  // XDestroyImage is a macro, so the deleter wraps it.
  auto destroy = [](XImage* image) { XDestroyImage(image); };
  std::unique_ptr<XImage, decltype(destroy)> image(
      XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                AllPlanes, ZPixmap),
      destroy);
  if (!image) throw std::runtime_error("XGetImage failed");
  Grab grab{attributes.width, attributes.height, {}};
  grab.pixels.reserve(size_t(grab.width) * grab.height);
  // Moves a channel down to bit 0: mask 0xff0000 has 16 trailing zeros, so pixel 0x123456 gives
  // 0x12. The mask must not be 0, for which __builtin_ctzl is undefined.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    const int shift = __builtin_ctzl(mask);
    return uint8_t((pixel & mask) >> shift);
  };
  for (int y = 0; y < grab.height; ++y)
    for (int x = 0; x < grab.width; ++x) {
      const unsigned long p = XGetPixel(image.get(), x, y);
      grab.pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask),
                             channel(p, image->blue_mask), 255});
    }
  return grab;
}

void MovePointer(Display* display, Window window, int x, int y) {
  int root_x = 0, root_y = 0;
  Window child = 0;
  // XTest takes root coordinates: for a window at (100, 50), the point (10, 5) becomes (110, 55).
  // Screen -1 below means the one the pointer is on.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y,
                        &child);
  XTestFakeMotionEvent(display, -1, root_x, root_y, CurrentTime);
  XFlush(display);
}

void PressPointerButton(Display* display, unsigned button, bool down) {
  XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
  XFlush(display);
}

void ClickWindow(Display* display, Window window, int x, int y) {
  // A button event lands wherever the pointer is, so the move comes first. All three requests use
  // one connection, which the server handles in order.
  MovePointer(display, window, x, y);
  PressPointerButton(display, 1, true);
  PressPointerButton(display, 1, false);
}

void TypeKey(Display* display, Window window, KeySym key) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // No modifier is pressed, so the keysym of a capital letter types the lowercase one on the same
  // key.
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

void CloseWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window. It
  // is a request, and the program decides whether to close.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace xsession
