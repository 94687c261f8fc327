// Routines (coroutines owned by components) and calls scheduled by name.

#include <algorithm>
#include <exception>

#include "engine/core/engine_impl.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Added to the clock before it is compared with a due time, so rounding in summed frame times
// can't delay a wait by a frame. Ten double steps of 0.1 add up to 0.9999999999999999, which still
// counts as having reached 1.0.
constexpr double kTimeEpsilon = 1e-6;
}

// A refused start returns id 0, and awaiting that handle continues at once. The coroutine frame is
// then freed by the Routine parameter's destructor, since it has not been released yet.
Coroutine Engine::Impl::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    Log("Coroutine couldn't be started because the game object '" + owner.name() +
        "' is inactive");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId++;
  entry->owner = &owner;
  // Ownership of the frame passes to the entry here. Without Release the parameter's destructor
  // would free a frame the scheduler still resumes.
  entry->handle = routine.Release();
  // The reference stays good when the body starts more routines, because growing the list moves
  // the unique_ptrs and not the entries they point to.
  RoutineEntry& e = *entry;
  routines.push_back(std::move(entry));
  Coroutine handle{e.id};
  // Like a plain call, the body runs up to its first wait right here.
  Resume(e);
  return handle;
}

// Runs the body to its next suspension, where the awaited object has stored the new wait in the
// promise. The running flag makes StopRoutine and StopRoutinesOf leave an executing frame alone:
// they only mark it stopped, and it is destroyed here once control is back. A routine that stops
// itself therefore still runs on to its next co_await.
void Engine::Impl::Resume(RoutineEntry& e) {
  if (e.finished || e.stopped) return;
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done() || e.stopped) {
    // The promise lives inside the frame, so the error must be taken before destroy(). Rethrowing
    // serves only to read its text; an exception from one routine does not reach the others in the
    // pass.
    if (auto err = e.handle.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log(std::string("Routine failed: ") + ex.what());
      } catch (...) {
        Log("Routine failed");
      }
    }
    e.handle.destroy();
    e.handle = nullptr;
    e.finished = true;
    // A routine awaiting this one continues in the same pass, like returning from a call.
    const std::uint64_t id = e.id;
    // The size is read again on each step because a resumed waiter may start routines and lengthen
    // the list. Chains unwind through recursion: if A awaits B and B awaits C, the end of C
    // resumes B, and the end of B resumes A.
    for (size_t i = 0; detail::routineAwaitUsed && i < routines.size(); ++i) {
      RoutineEntry& waiter = *routines[i];
      if (waiter.finished || waiter.stopped || waiter.running) continue;
      const RoutineWait& w = waiter.handle.promise().wait;
      if (w.kind == RoutineWait::Kind::Routine && w.routineId == id) Resume(waiter);
    }
  }
}

// A suspended frame is destroyed at once, which also runs the destructors of its locals. The entry
// itself stays in the list, marked finished, so loops over the list keep their positions. Waiters
// are not resumed from here; the next regular routine pass finds the id no longer alive.
void Engine::Impl::StopRoutine(std::uint64_t id) {
  for (auto& e : routines) {
    if (e->id != id || e->finished) continue;
    e->stopped = true;
    if (!e->running) {
      e->handle.destroy();
      e->handle = nullptr;
      e->finished = true;
    }
  }
}

void Engine::Impl::StopRoutinesOf(const Component& owner) {
  for (auto& e : routines) {
    if (e->owner != &owner || e->finished) continue;
    e->stopped = true;
    if (!e->running) {
      e->handle.destroy();
      e->handle = nullptr;
      e->finished = true;
    }
  }
}

// An id already compacted away counts as ended, so a late waiter is released. A routine that was
// stopped while running is still alive until Resume destroys its frame.
bool Engine::Impl::RoutineAlive(std::uint64_t id) const {
  for (auto& e : routines)
    if (e->id == id) return !e->finished;
  return false;
}

void Engine::Impl::ResumeRoutines(bool endOfFrame) {
  // Holds off CompactRoutines while indices and entry references are in use, even if a routine
  // body triggers it.
  ++routinesIterating;
  const int frame = Time::frameCount;
  // Routines started during this pass have already run to their first wait in StartRoutine, so
  // this loop leaves them for a later pass.
  const size_t n = routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines[i];
    if (e.finished || e.stopped || e.running) continue;
    const RoutineWait& w = e.handle.promise().wait;
    using K = RoutineWait::Kind;
    bool ready = false;
    if (endOfFrame) {
      // No frame check here: a wait made earlier in the frame ends in the same frame. A routine
      // that awaits the end of the frame again when resumed at its own index has been passed by,
      // so it waits for the next such pass.
      ready = w.kind == K::EndOfFrame;
    } else {
      // Keeps a wait from ending in the frame it began. WaitForSeconds{0} awaited in frame 10
      // resumes in frame 11 at the earliest, although its time is already due.
      const bool laterFrame = frame > w.suspendedFrame;
      switch (w.kind) {
        case K::None: ready = true; break;
        case K::Seconds:
          ready = laterFrame && Time::timeAsDouble + kTimeEpsilon >= w.resumeAt;
          break;
        case K::SecondsRealtime:
          ready = laterFrame && Time::unscaledTimeAsDouble + kTimeEpsilon >= w.resumeAt;
          break;
        case K::NextFrame: ready = laterFrame; break;
        case K::EndOfFrame: ready = false; break;
        // Calling an empty std::function would throw, so a missing predicate ends the wait here
        // and in the While case. The frame test comes first, so the predicate isn't called in the
        // frame of the await.
        case K::Until: ready = laterFrame && (!w.predicate || w.predicate()); break;
        case K::While: ready = laterFrame && !(w.predicate && w.predicate()); break;
        case K::Routine: ready = !RoutineAlive(w.routineId); break;
      }
    }
    // The predicate may have stopped this routine.
    if (ready && !e.finished && !e.stopped) Resume(e);
  }
  --routinesIterating;
}

// Frees the entries that were only marked before. Nothing is erased during a routine pass, and
// timers also stay while RunTimers is going through them.
void Engine::Impl::CompactRoutines() {
  if (routinesIterating > 0) return;
  std::erase_if(routines, [](auto& e) { return e->finished; });
  if (timersIterating == 0) std::erase_if(timers, [](auto& t) { return t->removed; });
}

// A negative delay counts as 0, and an interval of 0 or less means a single call. A timer added
// from a timer callback is not reached by the pass under way, because RunTimers fixes its count
// beforehand.
void Engine::Impl::AddTimer(Component* owner, const std::string& name, float delay,
                            float interval, std::function<void()> fn) {
  auto t = std::make_unique<TimerEntry>();
  t->owner = owner;
  t->name = name;
  t->dueAt = Time::timeAsDouble + std::max(0.0f, delay);
  t->interval = interval;
  t->fn = std::move(fn);
  timers.push_back(std::move(t));
}

// A null name matches all timers of the owner. They are only marked, so a callback may cancel
// timers, its own included, while RunTimers is iterating.
void Engine::Impl::CancelTimers(const Component* owner, const std::string* name) {
  for (auto& t : timers)
    if (t->owner == owner && (!name || t->name == *name)) t->removed = true;
}

bool Engine::Impl::HasTimer(const Component* owner, const std::string* name) const {
  for (auto& t : timers)
    if (!t->removed && t->owner == owner && (!name || t->name == *name)) return true;
  return false;
}

void Engine::Impl::RunTimers() {
  ++timersIterating;
  const size_t n = timers.size();
  for (size_t i = 0; i < n; ++i) {
    TimerEntry& t = *timers[i];
    if (t.removed) continue;
    if (t.owner && !t.owner->gameObject().activeInHierarchy()) {
      // Pushing the due time along with the clock preserves the remaining delay: a call due at 5.0
      // whose object is inactive for three frames of 0.1 becomes due at 5.3.
      t.dueAt += Time::deltaTime;  // paused while its object is inactive
      continue;
    }
    if (Time::timeAsDouble + kTimeEpsilon < t.dueAt) continue;
    std::function<void()> fn = t.fn;
    if (t.interval > 0.0f) {
      // Counts from the previous due time, not from now, so late frames don't add up: due at 1.0
      // with interval 0.5 and run at 1.03, the next call is due at 1.5. A pass makes one call per
      // timer, so calls missed in a long frame are made up one per pass.
      t.dueAt += t.interval;
    } else {
      // Removed before the call, so the callback can schedule the same name again.
      t.removed = true;
    }
    if (fn) fn();
  }
  --timersIterating;
}

// ---------------------------------------------------------------------------------------------
// Component front ends

namespace {
// Null while no engine is current; the front ends below then do nothing and report an empty handle
// or false.
Engine::Impl* World() {
  Engine* e = Engine::Current();
  return e ? &e->impl() : nullptr;
}
}  // namespace

Coroutine Component::StartCoroutine(Routine routine) {
  auto* w = World();
  return w ? w->StartRoutine(*this, std::move(routine)) : Coroutine{};
}

void Component::StopCoroutine(Coroutine routine) {
  if (auto* w = World(); w && routine) w->StopRoutine(routine.id);
}

void Component::StopAllCoroutines() {
  if (auto* w = World()) w->StopRoutinesOf(*this);
}

void Component::Invoke(const std::string& methodName, float delay, std::function<void()> fn) {
  // The interval of -1 marks a single call for RunTimers.
  if (auto* w = World(); w && !destroyed_) w->AddTimer(this, methodName, delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& methodName, float delay, float repeatRate,
                                std::function<void()> fn) {
  auto* w = World();
  if (!w || destroyed_) return;
  if (repeatRate <= 0.0f) {
    Log("InvokeRepeating " + methodName + ": repeat rate must be above 0; calling once");
    w->AddTimer(this, methodName, delay, -1.0f, std::move(fn));
    return;
  }
  w->AddTimer(this, methodName, delay, repeatRate, std::move(fn));
}

void Component::CancelInvoke(const std::string& methodName) {
  if (auto* w = World()) w->CancelTimers(this, &methodName);
}

void Component::CancelInvoke() {
  if (auto* w = World()) w->CancelTimers(this, nullptr);
}

bool Component::IsInvoking(const std::string& methodName) const {
  auto* w = World();
  return w && w->HasTimer(this, &methodName);
}

bool Component::IsInvoking() const {
  auto* w = World();
  return w && w->HasTimer(this, nullptr);
}

}  // namespace engine
