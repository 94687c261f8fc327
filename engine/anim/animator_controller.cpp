/*
 * Builds the state graph that animators walk. States are found by name and transitions store their
 * destination as a name, so a transition may point to a state added later; Validate reports those
 * that never resolve. Building mistakes are logged rather than thrown, and the Add calls that
 * return a reference always give one that can be chained on. The chained calls on a transition
 * append conditions, which must all hold together with the exit time, if set.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/log.h"

namespace engine {

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
  conditions.push_back({AnimatorConditionMode::If, std::move(parameter), 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
  conditions.push_back({AnimatorConditionMode::IfNot, std::move(parameter), 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
  conditions.push_back({AnimatorConditionMode::Greater, std::move(parameter), threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
  conditions.push_back({AnimatorConditionMode::Less, std::move(parameter), threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::Equals(std::string parameter, float value) {
  conditions.push_back({AnimatorConditionMode::Equals, std::move(parameter), value});
  return *this;
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, float value) {
  conditions.push_back({AnimatorConditionMode::NotEqual, std::move(parameter), value});
  return *this;
}
// In clip lengths, not seconds: 0.5 on a 2 s clip allows leaving from 1 s on. It counts as a
// reason to leave by itself, so no condition is needed.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::NoSelfTransition() {
  canTransitionToSelf = false;
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string stateName,
                                            std::shared_ptr<const AnimationClip> clip) {
  // A repeated name returns the existing state and drops the new clip; its clip and transitions
  // stay as they were.
  if (int i = FindStateIndex(stateName); i >= 0) {
    Log("AnimatorController " + name + ": state '" + stateName + "' already exists");
    return states_[size_t(i)];
  }
  AnimatorState& s = states_.emplace_back();
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  // The first state added becomes the default unless SetDefaultState picks another.
  if (defaultState_ < 0) defaultState_ = 0;
  return s;
}

// Only the source state must already exist; the destination isn't checked here.
AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string to) {
  const int i = FindStateIndex(from);
  if (i < 0) {
    Log("AnimatorController " + name + ": no state '" + std::string(from) +
        "' to add a transition to");
    // A transition from an unknown state is parked here so that chained calls have something to
    // write to. It belongs to no state, so it is never taken, and Validate doesn't visit it.
    AnimatorTransition& t = orphanTransitions_.emplace_back();
    t.destination = std::move(to);
    return t;
  }
  AnimatorTransition& t = states_[size_t(i)].transitions.emplace_back();
  t.destination = std::move(to);
  return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  AnimatorTransition& t = anyState_.emplace_back();
  t.destination = std::move(to);
  return t;
}

// Declaring a name again replaces its type and default in place. Animators read these once per
// controller they are given, so a later change doesn't reach one that has already seeded.
void AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type,
                                      float defaultValue) {
  for (auto& p : parameters_)
    if (p.name == parameterName) {
      p.type = type;
      p.defaultValue = defaultValue;
      return;
    }
  parameters_.push_back({std::move(parameterName), type, defaultValue});
}

// An unknown name leaves the earlier default in place.
void AnimatorController::SetDefaultState(std::string_view stateName) {
  const int i = FindStateIndex(stateName);
  if (i < 0) {
    Log("AnimatorController " + name + ": no state '" + std::string(stateName) + "' to be default");
    return;
  }
  defaultState_ = i;
}

int AnimatorController::FindStateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == stateName) return static_cast<int>(i);
  return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
  const int i = FindStateIndex(stateName);
  return i < 0 ? nullptr : &states_[size_t(i)];
}

// Checks the same two things that make an animator skip a transition: a destination that doesn't
// exist, and having neither a condition nor an exit time. One transition can yield both messages.
std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  auto check = [&](const AnimatorTransition& t, const std::string& from) {
    if (FindStateIndex(t.destination) < 0)
      problems.push_back(from + " -> " + t.destination + ": no such state");
    if (t.conditions.empty() && !t.hasExitTime)
      problems.push_back(from + " -> " + t.destination + ": no condition and no exit time");
  };
  for (const auto& s : states_)
    for (const auto& t : s.transitions) check(t, s.name);
  for (const auto& t : anyState_) check(t, "Any State");
  return problems;
}

}  // namespace engine
