/*
 * Runs a state machine of clips on one object. Setters store parameters and record the call; Tick
 * advances the clock, poses the object through Sample, fires the events passed and then tests
 * transitions, in that order. Begin, Play and TryTransition all change state through Enter, which
 * bumps entries_. Samplers and event callbacks can call back into the animator, so Tick and
 * FireOne compare entries_ with a saved value afterwards and stop if a state was entered, the
 * animator was switched off or the object is gone.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// A tiny clip looping under a long frame would otherwise fire its events thousands of times.
constexpr int kMaxPassesPerStep = 64;

// NaN, infinities and negatives become 0, so a bad speed or frame time freezes playback instead of
// spoiling time_.
float NonNegative(float v) {
  return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

}  // namespace

// --- parameters -----------------------------------------------------------------------------

Animator::Parameter* Animator::Find(std::string_view name) {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

// Finds or creates the parameter and gives it the caller's type, so the last setter decides how it
// reads: after SetFloat and then SetBool on one name, GetFloat returns 0 although the number is
// still stored.
Animator::Parameter& Animator::Slot(std::string_view name, AnimatorParameterType type) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) it = parameters_.emplace(std::string(name), Parameter{}).first;
  it->second.type = type;
  return it->second;
}

// Trims in bulk: the 2049th entry cuts the list back to the newest 1024, so the cost of erasing at
// the front is spread over many calls. Totals live in counts_ and are untouched by trimming.
void Animator::Record(AnimatorCallKind kind, std::string_view name, double value) {
  history_.push_back({kind, std::string(name), value});
  if (history_.size() > 2 * kHistoryLimit)
    history_.erase(history_.begin(),
                   history_.begin() + std::ptrdiff_t(history_.size() - kHistoryLimit));
  auto key = std::make_pair(kind, std::string(name));
  ++counts_[key];
}

void Animator::ClearHistory() {
  history_.clear();
  counts_.clear();
}

int Animator::CountInHistory(AnimatorCallKind kind, std::string_view name) const {
  auto it = counts_.find(std::make_pair(kind, std::string(name)));
  return it == counts_.end() ? 0 : it->second;
}

// A trigger is a flag, not a counter: set twice before a transition takes it, it still allows only
// one, though both calls are recorded.
void Animator::SetTrigger(std::string_view name) {
  Slot(name, AnimatorParameterType::Trigger).flag = true;
  Record(AnimatorCallKind::SetTrigger, name, 1.0);
}

void Animator::ResetTrigger(std::string_view name) {
  Slot(name, AnimatorParameterType::Trigger).flag = false;
  Record(AnimatorCallKind::ResetTrigger, name, 0.0);
}

bool Animator::GetTrigger(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->type == AnimatorParameterType::Trigger && p->flag;
}

void Animator::SetBool(std::string_view name, bool value) {
  Slot(name, AnimatorParameterType::Bool).flag = value;
  Record(AnimatorCallKind::SetBool, name, value ? 1.0 : 0.0);
}

// Also reads triggers, while GetTrigger does not read bools.
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p &&
         (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
         p->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
  Slot(name, AnimatorParameterType::Float).number = value;
  Record(AnimatorCallKind::SetFloat, name, value);
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && (p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int)
             ? p->number
             : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  Slot(name, AnimatorParameterType::Int).number = static_cast<float>(value);
  Record(AnimatorCallKind::SetInteger, name, value);
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name);
  if (!p || (p->type != AnimatorParameterType::Int && p->type != AnimatorParameterType::Float))
    return 0;
  // Saturate rather than convert out of range (undefined) when a float holds a huge value.
  const float v = std::round(p->number);
  // The negated comparisons also catch NaN, which ends up as 0. Casting is reached only for values
  // inside the int range.
  if (!(v > -2147483648.0f)) return v < 0.0f ? INT32_MIN : 0;
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return static_cast<int>(v);
}

bool Animator::HasParameter(std::string_view name) const {
  return Find(name) != nullptr;
}

// --- controller and states ------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  state_ = -1;
  seeded_ = false;
  samplePending_ = false;
  if (isActiveAndEnabled()) Begin();
}

// Runs once per controller. Parameters that already exist keep their value and type, so a SetBool
// made before the first enable wins over the declared default.
void Animator::Seed() {
  if (!controller_ || seeded_) return;
  seeded_ = true;
  for (const auto& p : controller_->parameters()) {
    if (Find(p.name)) continue;
    Parameter& slot = Slot(p.name, p.type);
    slot.number = p.defaultValue;
    slot.flag = p.defaultValue != 0.0f;
  }
  for (const auto& problem : controller_->Validate())
    Log("Animator on " + name() + " (" + controller_->name + "): " + problem);
}

void Animator::Begin() {
  if (!controller_) return;
  Seed();
  Enter(controller_->defaultStateIndex(), 0.0f);
}

const AnimatorState* Animator::currentState() const {
  if (!controller_ || state_ < 0 || state_ >= int(controller_->states().size())) return nullptr;
  return &controller_->states()[size_t(state_)];
}

float Animator::clipLength() const {
  const AnimatorState* s = currentState();
  return s && s->clip ? s->clip->duration() : 0.0f;
}

// Starts above 1 are kept: 2.5 in a 2 s clip sets time_ to 5 s, the middle of the third pass if it
// loops. An invalid index leaves the current state running.
void Animator::Enter(int stateIndex, float normalizedStart) {
  if (!controller_ || stateIndex < 0 || stateIndex >= int(controller_->states().size())) return;
  state_ = stateIndex;
  const float start =
      std::isfinite(normalizedStart) && normalizedStart > 0.0f ? normalizedStart : 0.0f;
  time_ = double(start) * double(clipLength());
  completed_ = false;
  // Counted before posing, so a sampler that runs from here already sees the new entry number.
  // Re-entering the same state counts too.
  ++entries_;
  // While inactive the pose can't be applied; the flag stays set and OnEnable or Tick applies it
  // later.
  samplePending_ = true;
  if (isActiveAndEnabled()) Sample();
}

// Turns time_ into a clip position and poses the object. At time_ = 5 a looping 2 s clip is
// sampled at 1 s, a non-looping one at its end, 2 s. A zero-length clip is sampled at 0 with
// normalized 1.
void Animator::Sample() {
  samplePending_ = false;
  const AnimatorState* s = currentState();
  if (!s || !s->clip || !s->clip->sample) return;
  // Keep the clip alive even if the sampler swaps this animator's controller.
  std::shared_ptr<const AnimationClip> clip = s->clip;
  const double len = clip->duration();
  double t = 0.0;
  float normalized = 1.0f;
  if (len > 0.0) {
    t = clip->loop ? std::fmod(time_, len) : std::min(time_, len);
    // Mirroring affects the pose only: 0.5 s into a 2 s clip samples 1.5 s, while time_, events
    // and exit times still run forward.
    if (!s->mirrorParameter.empty() && GetBool(s->mirrorParameter)) t = len - t;
    normalized = static_cast<float>(t / len);
  }
  clip->sample(gameObject(), static_cast<float>(t), normalized);
}

// Recorded before the lookups, so a call that fails still shows in the history and counts.
void Animator::Play(std::string_view stateName, float normalizedStart) {
  Record(AnimatorCallKind::Play, stateName, normalizedStart);
  if (!controller_) {
    Log("Animator on " + name() + ": no controller to play '" + std::string(stateName) + "'");
    return;
  }
  const int index = controller_->FindStateIndex(stateName);
  if (index < 0) {
    Log("Animator on " + name() + ": no state '" + std::string(stateName) + "' in " +
        controller_->name);
    return;
  }
  Seed();  // a Play before the first enable still gets the declared defaults
  // Without this, a Play made while disabled would be replaced by the default state on the next
  // enable.
  restartOnEnable_ = false;
  Enter(index, normalizedStart);
}

std::string Animator::GetCurrentStateName() const {
  const AnimatorState* s = currentState();
  return s ? s->name : std::string();
}

bool Animator::IsInState(std::string_view stateName) const {
  const AnimatorState* s = currentState();
  return s && s->name == stateName;
}

// Looping clips wrap, so 2.25 gives 0.25 and -0.25 gives 0.75; others clamp to 0..1. A looping
// clip at exactly 1 is therefore back at its start.
float Animator::ScrubbedTime(const AnimatorState& s) const {
  const float v = GetFloat(s.timeParameter);
  if (!std::isfinite(v)) return 0.0f;
  if (s.clip && s.clip->loop) return v - std::floor(v);
  return std::clamp(v, 0.0f, 1.0f);
}

// A state with no clip or an empty one reports 1, so a transition with an exit time of 1 or less
// can leave it on the first step.
float Animator::normalizedTime() const {
  if (!currentState()) return 0.0f;
  const double len = clipLength();
  return len > 0.0 ? static_cast<float>(time_ / len) : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (const AnimatorState* s = currentState()) {
    info.name = s->name;
    info.normalizedTime = normalizedTime();
    info.length = clipLength();
    info.loop = s->clip && s->clip->loop;
  }
  return info;
}

// --- playback -------------------------------------------------------------------------------

void Animator::OnEnable() {
  if (!controller_) return;
  if (state_ < 0 || restartOnEnable_) {
    restartOnEnable_ = false;
    Begin();
  } else if (samplePending_) {
    Sample();
  }
}

// Only marks the restart; state_ and time_ stay readable while disabled, and OnEnable does the
// reset.
void Animator::OnDisable() {
  if (!keepAnimatorStateOnDisable) restartOnEnable_ = true;
}

void Animator::Update() {
  Tick(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Tick(float deltaTime) {
  if (!isActiveAndEnabled() || !controller_) return;
  const float step = NonNegative(deltaTime) * NonNegative(speed);
  // Also stops a product that overflowed to infinity. Returning here skips transitions as well, so
  // triggers stay set while frozen.
  if (!(step > 0.0f) || !std::isfinite(step)) return;
  // Callbacks may swap the controller or destroy the object; hold what we walk.
  std::shared_ptr<const AnimatorController> keep = controller_;
  Ref<Animator> self(this);
  if (samplePending_) {
    Sample();
    if (!self) return;
  }
  const AnimatorState* s = currentState();
  if (!s) return;
  // Saved to detect a state change made by the sampler, after which s and the time range no longer
  // describe what is playing.
  const std::uint64_t entry = entries_;
  if (!s->timeParameter.empty()) {
    // Scrubbed: the parameter places the clip; nothing fires between two places.
    time_ = double(ScrubbedTime(*s)) * double(clipLength());
    if (s->clip) {
      Sample();
      if (!self || entry != entries_ || !isActiveAndEnabled()) return;
    }
    TryTransition();
    return;
  }
  const double from = time_;
  // Unlike a zero step, a state speed of 0 holds the clock but still poses the object and tests
  // transitions below.
  float stateSpeed = NonNegative(s->speed);
  if (!s->speedParameter.empty()) stateSpeed *= NonNegative(GetFloat(s->speedParameter));
  time_ += double(step) * double(stateSpeed);
  if (s->clip) {
    std::shared_ptr<const AnimationClip> clip = s->clip;
    Sample();
    if (!self || entry != entries_ || !isActiveAndEnabled()) return;
    // Events fire after the pose, so callbacks see the object where the clip has put it.
    if (time_ > from && !FireEvents(*clip, from, time_)) return;
  }
  TryTransition();
}

// Returns false when the rest of the step must be dropped. The check after the callback keeps
// animationEvent from being raised on a destroyed object or for a state already left.
bool Animator::FireOne(const AnimationClip::Event& e) {
  Ref<Animator> self(this);
  const std::uint64_t entry = entries_;
  if (e.callback) {
    e.callback(gameObject());
    if (!self || entry != entries_ || !isActiveAndEnabled()) return false;
  }
  animationEvent.Invoke(e.name);
  return self && entry == entries_ && isActiveAndEnabled();
}

// Each pass covers a half-open range, so an event exactly at the step's end waits for the next
// step unless the clip's end was reached. For a looping 1 s clip, moving from 0.75 to 2.25 fires
// 0.75 through the end, then a whole pass, then events before 0.25.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to) {
  const auto& events = clip.events();
  if (events.empty()) return true;
  const double len = clip.duration();
  // Events in [a, b) of the clip's own time, plus those at the very end when the pass reached it.
  auto fireRange = [&](double a, double b, bool reachedEnd) {
    for (size_t i = 0; i < clip.events().size(); ++i) {
      // Copied, with the list fetched afresh on every turn, so a callback that alters the clip's
      // events can't leave a dangling reference here.
      const AnimationClip::Event e = clip.events()[i];
      const double t = std::min(double(e.time), len);
      if (t < a) continue;
      if (t < b || (reachedEnd && t >= len)) {
        if (!FireOne(e)) return false;
      } else {
        break;  // sorted by time
      }
    }
    return true;
  };
  if (!clip.loop || len <= 0.0) {
    // time_ keeps growing past the end of a non-looping clip; without this flag the end events
    // would fire again on every step. Enter clears it. Zero-length looping clips take this path
    // too, which avoids dividing by zero below.
    if (completed_) return true;
    const bool reachedEnd = to >= len;
    if (reachedEnd) completed_ = true;
    return fireRange(from, std::min(to, len), reachedEnd);
  }
  // Rounding in the division can put pass one off near a boundary, so the two corrections bring
  // the offset back into the clip.
  double pass = std::floor(from / len);
  if (from - pass * len >= len) pass += 1.0;
  if (from - pass * len < 0.0) pass -= 1.0;
  double a = std::max(0.0, from - pass * len);
  // Past the limit the remaining passes fire no events, but time_ has already moved the full
  // distance.
  for (int i = 0; i < kMaxPassesPerStep; ++i) {
    const double start = pass * len;
    const bool reachedEnd = to >= start + len;
    if (!fireRange(a, reachedEnd ? len : to - start, reachedEnd)) return false;
    if (!reachedEnd) break;
    pass += 1.0;
    a = 0.0;
    // Landing exactly on a pass boundary: the next pass's start events fire with the next step.
    if (pass * len >= to) break;
  }
  return true;
}

// All conditions must hold, and an empty list passes. A missing parameter, or one of the wrong
// type, counts as false and 0, so IfNot holds for it and so does Less with threshold 1.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Parameter* p = Find(c.parameter);
    const bool flag =
        p && p->flag &&
        (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger);
    const float number =
        p && (p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int)
            ? p->number
            : 0.0f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = flag;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !flag;
        break;
      case AnimatorConditionMode::Greater:
        ok = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = number != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes the first transition that qualifies, trying any-state ones before the state's own, each in
// the order added. At most one is taken per step, so a chain of states needs several.
bool Animator::TryTransition() {
  const AnimatorState* current = currentState();
  if (!current) return false;
  auto take = [&](const AnimatorTransition& t, bool fromAnyState) {
    if (t.conditions.empty() && !t.hasExitTime) return false;
    const int dest = controller_->FindStateIndex(t.destination);
    if (dest < 0) return false;
    // Only any-state transitions heed canTransitionToSelf; a state's own transition back to itself
    // always may restart it.
    if (fromAnyState && dest == state_ && !t.canTransitionToSelf) return false;
    // normalizedTime counts loops, so an exit time of 0.5 stays satisfied from there on, not just
    // in the second half of each pass.
    if (t.hasExitTime && !(normalizedTime() >= t.exitTime)) return false;
    if (!ConditionsHold(t)) return false;
    // The transition uses up the triggers it tested.
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == AnimatorConditionMode::If)
        if (Parameter* p = Find(c.parameter); p && p->type == AnimatorParameterType::Trigger)
          p->flag = false;
    // Triggers are cleared before this call because Enter may run a sampler, which could set them
    // again for the next transition.
    Enter(dest, 0.0f);
    return true;
  };
  for (const AnimatorTransition& t : controller_->anyStateTransitions())
    if (take(t, true)) return true;
  for (const AnimatorTransition& t : current->transitions)
    if (take(t, false)) return true;
  return false;
}

// The copy shares the controller and takes the settings, but starts with no parameters, history or
// current state, so it begins in the default state when enabled.
std::unique_ptr<Component> Animator::Clone() const {
  auto copy = std::make_unique<Animator>(controller_);
  copy->speed = speed;
  copy->updateMode = updateMode;
  copy->keepAnimatorStateOnDisable = keepAnimatorStateOnDisable;
  return copy;
}

}  // namespace engine
