/*
 * A component whose hooks record their own calls, so that tests can compare the order of hooks
 * across several objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::testing {

// Appends "<object>.<Hook>" for every hook call into a shared log.
class Recorder : public Component {
 public:
  // The log is borrowed, not owned. It must outlive the component, since OnDestroy still writes to
  // it.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  std::vector<std::string>* log_;

 protected:
  void Note(const char* hook) { log_->push_back(gameObject().name + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace engine::testing
