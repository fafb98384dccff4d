#pragma once
// Timed routines: member coroutines of a component that wait in scaled game time or for one frame.
//
//   Routine MasterChild::WaitForAd() {
//     co_await waitSeconds(1.0);   // game time: a time scale of 0 freezes it
//     co_await nextFrame();        // resumes in the next frame, whatever the time scale
//   }
//   ...
//   startRoutine(WaitForAd());     // runs at once up to its first wait
//
// A routine belongs to the component that started it and ends with it: destroying the component (or
// its object) destroys the coroutine frame, so code after a wait never runs on a dead component.

#include <coroutine>
#include <exception>
#include <utility>

namespace hunt {

struct RoutineWait {
  enum class Kind { None, Seconds, Frame } kind = Kind::None;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait. Rethrows what the routine threw (the routine is then done).
  void resume() {
    handle_.promise().wait = {};
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
  }
  const RoutineWait& wait() const { return handle_.promise().wait; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::Seconds, seconds};
  }
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Frame, 0}; }
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }

}  // namespace hunt
