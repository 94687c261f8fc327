#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// How a condition reads its parameter. If/IfNot test a bool or trigger; Greater/Less compare a
// float or int with the threshold; Equals/NotEqual compare an int (or float) exactly.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

// A move from a state (or from any state) to `destination`. It is taken when every condition
// holds and, with an exit time, once the state's normalized time has reached exitTime.
// Transitions are immediate: procedural clips set values directly, there is nothing to blend.
// A transition with neither conditions nor exit time is never taken.
struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // Any-state transitions only: whether it may restart the state it leads to.
  bool canTransitionToSelf = true;

  // Builders, chaining on the transition.
  AnimatorTransition& If(std::string parameter);
  AnimatorTransition& IfNot(std::string parameter);
  AnimatorTransition& Greater(std::string parameter, float threshold);
  AnimatorTransition& Less(std::string parameter, float threshold);
  AnimatorTransition& Equals(std::string parameter, float value);
  AnimatorTransition& NotEqual(std::string parameter, float value);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& NoSelfTransition();
};

// A state plays one clip (or none: a state that only waits for its transitions).
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  // Multiplies the animator's speed while in this state.
  float speed = 1.0f;
  // With a name: the float parameter of that name multiplies `speed` too (negative counts as 0).
  std::string speedParameter;
  // With a name: the float parameter of that name is the state's normalized time (0..1, wrapped
  // for a looping clip) instead of the clock, so the caller scrubs the clip; the clip's events do
  // not fire and exit times read that value.
  std::string timeParameter;
  // With a name: while the bool parameter of that name is set, the clip plays mirrored in time
  // (it is sampled at length - t), so one clip serves both directions of a back-and-forth motion.
  std::string mirrorParameter;
  std::deque<AnimatorTransition> transitions;  // in priority order
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

// A small state machine built in code and shared by every Animator that plays it (build it once,
// then treat it as read-only). References returned by the builders stay valid as more is added.
class AnimatorController {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

  std::string name;

  // The first state added becomes the default. A second state with a taken name is refused with
  // a log line and the existing one returned.
  AnimatorState& AddState(std::string stateName,
                          std::shared_ptr<const AnimationClip> clip = nullptr);
  AnimatorTransition& AddTransition(std::string_view from, std::string to);
  // Checked before the current state's own transitions.
  AnimatorTransition& AddAnyStateTransition(std::string to);
  // Declares a parameter and its starting value (animators accept undeclared names too).
  void AddParameter(std::string parameterName, AnimatorParameterType type,
                    float defaultValue = 0.0f);

  // Unknown names are ignored with a log line.
  void SetDefaultState(std::string_view stateName);
  int defaultStateIndex() const { return defaultState_; }

  // -1 when there is no state of that name.
  int FindStateIndex(std::string_view stateName) const;
  const AnimatorState* FindState(std::string_view stateName) const;
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  // Problems that would make parts of the machine dead (unknown destinations, transitions that
  // can never be taken), one line each; empty when sound.
  std::vector<std::string> Validate() const;

 private:
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> anyState_;
  std::deque<AnimatorTransition> orphanTransitions_;  // from unknown states, kept for the caller
  std::vector<AnimatorParameter> parameters_;
  int defaultState_ = -1;
};

}  // namespace engine
