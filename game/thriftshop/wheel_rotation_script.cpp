/*
 * Reads a mouse press and release as a horizontal swipe, moves the front index at once and lets
 * coroutines bring the rack round in small steps. Update calls TurnLeftOnce or TurnRightOnce,
 * which set clothesCountIndex before they start Turn, so BeginTurn already works with the new
 * front slot. The TurnLeft and TurnRight flags carry the direction to the hidden-garment check,
 * and runningTurns_ is shared by turns that overlap.
 */
#include "game/thriftshop/wheel_rotation_script.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/thriftshop/detect_clothes_reference.h"

namespace game {

using namespace engine;

void WheelRotationScript::EnableFrontColliderOnly() {
  for (size_t i = 0; i < Colliders.size(); ++i)
    if (Collider* c = Colliders[i].get()) c->SetEnabled(int(i) == clothesCountIndex);
}

void WheelRotationScript::Update() {
  if (Input::GetMouseButtonDown(0)) mousePosition = Input::mousePosition();
  if (Input::GetMouseButtonUp(0)) {
    const float x = Input::mousePosition().x;
    // Both comparisons are strict: after a press at x = 200, a release below 170 turns left and
    // one above 230 turns right. A release at exactly 170 or 230 does nothing.
    if (x < mousePosition.x - kSwipeThreshold) TurnLeftOnce();
    else if (x > mousePosition.x + kSwipeThreshold) TurnRightOnce();
  }
  // A turn that lands on the garment the keeper holds goes on past it in the same frame.
  const bool hidden = HiddenAt(clothesCountIndex);
  if (hidden) {
    if (TurnRight) {
      TurnRightOnce();
      // TurnRightOnce has just set the flag again, so it is cleared after the call; left set, it
      // could trigger another skip in a later frame.
      TurnRight = false;
    }
    if (TurnLeft) TurnLeftOnce();
  }
  TurnLeft = false;
  if (!hidden) TurnRight = false;
}

void WheelRotationScript::TurnLeftOnce() {
  if (clothesCountIndex == 2) {
    // Past the empty position: two quarter turns side by side, as fast as one.
    clothesCountIndex = 0;
    StartCoroutine(Turn(angle));
    StartCoroutine(Turn(angle));
  } else {
    ++clothesCountIndex;
    StartCoroutine(Turn(angle));
  }
  TurnLeft = true;
}

void WheelRotationScript::TurnRightOnce() {
  if (clothesCountIndex == 0) {
    clothesCountIndex = 2;
    StartCoroutine(Turn(-angle));
    StartCoroutine(Turn(-angle));
  } else {
    --clothesCountIndex;
    StartCoroutine(Turn(-angle));
  }
  TurnRight = true;
}

void WheelRotationScript::BeginTurn() {
  StartCoroutine(HideSwipeHint());
  for (auto* fx : {&shineFX, &sparkleFX, &shineFX2, &sparkleFX2})
    if (GameObject* o = fx->get()) o->SetActive(false);
  for (auto& a : anim)
    if (Animator* animator = a.get()) animator->SetEnabled(false);
  if (clothesCountIndex < 0 || clothesCountIndex >= int(Colliders.size())) return;
  for (size_t i = 0; i < Colliders.size(); ++i)
    if (Collider* c = Colliders[i].get()) c->SetEnabled(int(i) == clothesCountIndex);
}

Routine WheelRotationScript::Turn(float degrees) {
  ++runningTurns_;
  rotating = true;
  BeginTurn();
  const float step = degrees < 0.0f ? -kStepDegrees : kStepDegrees;
  // Adding 0.5 rounds to the nearest whole step: 90 / 2.5 gives 36 steps. An angle of 91 also
  // gives 36, so the rack then turns by 90.
  const int steps = int(std::abs(degrees) / kStepDegrees + 0.5f);
  for (int i = 0; i < steps; ++i) {
    if (GameObject* o = RotateObject.get()) o->transform().Rotate(Vec3(0.0f, 0.0f, 1.0f), step);
    co_await WaitForSeconds{0.0001f};
  }
  // Turns overlap (a swipe during a turn, the half turn); the rack rests when the last one ends.
  rotating = --runningTurns_ > 0;
}

Routine WheelRotationScript::HideSwipeHint() {
  Animator* hint = SwipeTutorial.get();
  if (!hint || !hint->gameObject().activeInHierarchy()) co_return;
  hint->SetTrigger("fadeOut");
  // The hint may be destroyed during the wait, so the raw pointer is not used after it; the Ref is
  // asked again.
  Ref<Animator> keep(hint);
  co_await WaitForSeconds{0.5f};
  if (Animator* h = keep.get()) h->gameObject().SetActive(false);
  TurnOffTutorial = true;
}

bool WheelRotationScript::HiddenAt(int slot) const {
  if (slot < 0 || slot >= int(Colliders.size())) return false;
  const Collider* c = Colliders[size_t(slot)].get();
  const auto* ref = c ? c->GetComponent<DetectClothesReference>() : nullptr;
  return ref && ref->ClotheHide;
}

}  // namespace game
