/*
 * Draws one random idleSpeed for the character's animator at creation; with no animator found,
 * nothing is drawn from the shared random source.
 */
#include "game/thriftshop/graduating_students_student_info.h"

#include "engine/anim/animator.h"
#include "game/thriftshop/scenery_random.h"

namespace game {

using namespace engine;

void GraduatingStudents_StudentInfo::Awake() {
  anim = GetComponentInChildren<Animator>();
  if (Animator* a = anim.get()) a->SetFloat("idleSpeed", RandomFloat(kMinIdleSpeed, kMaxIdleSpeed));
}

}  // namespace game
