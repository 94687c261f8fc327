#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

enum class AnimatorUpdateMode {
  Normal,        // scaled time: pauses with Time::timeScale 0
  UnscaledTime,  // real time: keeps playing while the game is paused (UI)
};

// What an animator was told, in order, so tests can assert "trigger happy was fired".
enum class AnimatorCallKind { SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, Play };

struct AnimatorCall {
  AnimatorCallKind kind;
  std::string name;
  double value = 0.0;  // bools 0/1, triggers 1, resets 0, Play: the normalized start time
  bool operator==(const AnimatorCall&) const = default;
};

struct AnimatorStateInfo {
  std::string name;
  // Seconds into the state divided by the clip length; counts loops (2.5 = halfway through the
  // third pass). 1 for a state without a clip or with a zero-length clip.
  float normalizedTime = 0.0f;
  float length = 0.0f;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

// Plays an AnimatorController on its object and keeps its parameters. Each Update advances the
// current state by Time::deltaTime (or the unscaled one) times speed (and the state's speed and
// speed parameter), or places it at its time parameter, fires the clip's events that
// were passed, poses the object, then takes at most one transition. A zero step (speed 0, paused
// scaled time, disabled or inactive) freezes it: no time, no events, no transitions; triggers
// wait.
//
// Parameters work without a controller too (they are only recorded then), and names need not be
// declared. On being enabled again the animator restarts its default state (parameters are kept)
// unless keepAnimatorStateOnDisable is set.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller)
      : controller_(std::move(controller)) {}

  // Multiplies playback; negative or NaN counts as 0.
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepAnimatorStateOnDisable = false;

  // Raised with the event's name each time a clip event fires (after its own callback), for
  // components that relay animation events to game code.
  Event<const std::string&> animationEvent;

  // Swaps the machine; declared parameters not set yet get their defaults and the default state
  // starts (at once when active, else on enable). Problems in the controller are logged.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // A trigger stays set until a transition that tests it is taken (which clears it) or it is
  // reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Parameters that were never set read as false / 0.
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at a normalized time (0 = start) and poses the object there now when
  // active. An unknown state is ignored with a log line.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Empty when nothing plays (no controller, or no state yet).
  std::string GetCurrentStateName() const;
  bool IsInState(std::string_view stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  float normalizedTime() const;

  // Advances by deltaTime (before speed) now, as an Update would; for tools and tests that
  // sample a pose without stepping the engine. Ignored while not active and enabled.
  void Tick(float deltaTime);

  // The calls in order. A long session keeps only the most recent ones (at least
  // kHistoryLimit), so a parameter set every frame cannot grow it without bound.
  static constexpr std::size_t kHistoryLimit = 1024;
  const std::vector<AnimatorCall>& history() const { return history_; }
  void ClearHistory();
  // How many times this was called with that name since the last ClearHistory (exact, however
  // long ago).
  int CountInHistory(AnimatorCallKind kind, std::string_view name) const;
  bool WasTriggered(std::string_view name) const {
    return CountInHistory(AnimatorCallKind::SetTrigger, name) > 0;
  }

  // Times the current state was entered; lets callers tell "restarted" from "still playing".
  std::uint64_t stateEntries() const { return entries_; }

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Parameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float number = 0.0f;  // floats and ints
    bool flag = false;    // bools and triggers
  };
  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;
  Parameter& Slot(std::string_view name, AnimatorParameterType type);
  void Record(AnimatorCallKind kind, std::string_view name, double value);

  const AnimatorState* currentState() const;
  float ScrubbedTime(const AnimatorState& s) const;
  float clipLength() const;
  void Seed();
  void Begin();
  void Enter(int stateIndex, float normalizedTime);
  void Sample();
  // Fires the events passed moving from `from` to `to` seconds; false when a callback changed
  // the state or switched the animator off (the caller stops then).
  bool FireEvents(const AnimationClip& clip, double from, double to);
  bool FireOne(const AnimationClip::Event& e);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool TryTransition();

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  std::vector<AnimatorCall> history_;
  std::map<std::pair<AnimatorCallKind, std::string>, int, std::less<>> counts_;
  int state_ = -1;
  double time_ = 0.0;       // seconds in the current state (loops keep counting)
  bool completed_ = false;  // a non-looping clip has fired its end events
  bool samplePending_ = false;
  bool restartOnEnable_ = false;
  bool seeded_ = false;  // declared parameters applied and the controller checked
  std::uint64_t entries_ = 0;
};

}  // namespace engine
