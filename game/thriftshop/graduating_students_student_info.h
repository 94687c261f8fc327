#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

// Report card of a background student; authored, read by nothing.
struct GraduatingStudentInfo {
  std::string mathGrade, scienceGrade, peGrade, valuesGrade, generalReview;
};

// A background character: when created, its idle runs at a speed of its own (0.75 to 1.25), so
// a crowd does not sway in step.
class GraduatingStudents_StudentInfo : public engine::Component {
 public:
  bool isEligible = false;        // not read
  GraduatingStudentInfo grades;   // not read
  engine::Ref<engine::Animator> anim;  // found at creation

  static constexpr float kMinIdleSpeed = 0.75f;
  static constexpr float kMaxIdleSpeed = 1.25f;

 protected:
  void Awake() override;
};

}  // namespace game
