#pragma once
// Timed routines: C++20 coroutines started on a behaviour.
//
//   Routine FadeIn(Image& image) {
//     for (int i = 0; i < 10; ++i) { image.alpha += 0.1f; co_await WaitSeconds{0.05}; }
//   }
//   behaviour.StartRoutine(FadeIn(image));
//
// The first step runs inside StartRoutine. A wait never resumes in the frame in
// which it began; it resumes in the first later frame in which its condition holds.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> wake;  // condition of the current wait; empty: none
    uint64_t suspended_frame = 0;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }

  // Resumes when the wait's condition holds in a frame after the one it began in.
  // Rethrows an error the routine raised (the routine is then done).
  void Step(uint64_t frame) {
    if (Done()) return;
    auto& p = handle_.promise();
    if (p.wake) {
      if (frame <= p.suspended_frame || !p.wake()) return;
      p.wake = nullptr;
    }
    handle_.resume();
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  }

  // Runs the first step; used by StartRoutine.
  void Begin() {
    if (Done()) return;
    auto& p = handle_.promise();
    handle_.resume();
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
// Engine clock readings for the awaitables; defined by the engine.
double CurrentTime();
uint64_t CurrentFrame();

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void Suspend(Routine::Handle h, std::function<bool()> wake) const {
    h.promise().wake = std::move(wake);
    h.promise().suspended_frame = CurrentFrame();
  }
};
}  // namespace detail

// Resumes in the first frame whose start time is at least `seconds` later.
struct WaitSeconds : detail::WaitBase {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const {
    double deadline = detail::CurrentTime() + seconds;
    Suspend(h, [deadline] { return detail::CurrentTime() >= deadline; });
  }
};

// Resumes in the next frame.
struct WaitFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const {
    Suspend(h, [] { return true; });
  }
};

// Resumes in the first later frame in which the predicate is true.
struct WaitUntil : detail::WaitBase {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(Routine::Handle h) const { Suspend(h, predicate); }
};

}  // namespace engine
