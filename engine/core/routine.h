#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

namespace detail {
// Set once any routine awaits another, so finishing routines only look for waiters then.
inline bool routineAwaitUsed = false;
}  // namespace detail

// What a suspended routine waits for; the engine's routine passes check it.
struct RoutineWait {
  enum class Kind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, While, Routine };
  Kind kind = Kind::None;
  double resumeAt = 0.0;            // Seconds: scaled time; SecondsRealtime: unscaled time
  int suspendedFrame = 0;           // frame in which the routine suspended
  std::function<bool()> predicate;  // Until / While
  std::uint64_t routineId = 0;      // Routine: wait until that routine has ended
};

// The return type of a routine body: `Routine Blink() { co_await WaitForSeconds{1}; }`.
// A routine runs only when handed to Component::StartCoroutine.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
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
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Identifies a started routine; awaiting it waits until that routine has ended.
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;

  bool await_ready() const noexcept { return id == 0; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::routineAwaitUsed = true;
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::Routine;
    h.promise().wait.routineId = id;
  }
  void await_resume() const noexcept {}
};

namespace detail {
int CurrentFrame();
double CurrentScaledTime();
double CurrentUnscaledTime();
}  // namespace detail

// Resumes on the first routine pass at which scaled time has advanced by `seconds`
// (never in the frame it was awaited; timeScale 0 holds it).
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Seconds;
    w.resumeAt = detail::CurrentScaledTime() + seconds;
    w.suspendedFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Like WaitForSeconds in real (unscaled) time, so it runs while the game is paused.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::SecondsRealtime;
    w.resumeAt = detail::CurrentUnscaledTime() + seconds;
    w.suspendedFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Resumes in the routine pass of the next frame (after Update).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::NextFrame;
    w.suspendedFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered (or the next frame's, when awaited from there).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::EndOfFrame;
    w.suspendedFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Checked in every routine pass from the next frame on; resumes when the predicate is true.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Until;
    w.predicate = predicate;
    w.suspendedFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

// Resumes once the predicate has become false.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::While;
    w.predicate = predicate;
    w.suspendedFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
