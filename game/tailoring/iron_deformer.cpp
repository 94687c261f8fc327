/*
 * Turns the pointer into ironing. OnGameStart hands the meshes to the controller; then, while the
 * button is held, Update casts a ray from the camera, puts the cursor on the hit and, if the hit
 * is the controller's own object, counts down _duration and applies a force there. Enabling and
 * disabling the component shows and hides the cursor.
 */
#include "game/tailoring/iron_deformer.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/styling/free_movement_drag.h"
#include "game/tailoring/iron_controller.h"

namespace game {

using namespace engine;

void IronDeformer::OnGameStart() {
  Log("OnGameStart");
  if (IronController* controller = _ironController.get())
    controller->SetTargets(_preTargets, _postTarget.get());
  else
    Log(gameObject().name + ": IronDeformer has no garment");
}

void IronDeformer::OnEnable() {
  Transform* cursor = _cursor.get();
  if (!cursor) return;
  // The true argument includes inactive objects, needed because the cursor may still be hidden
  // until the end of this method.
  _cursorAnimator = cursor->gameObject().GetComponentInChildren<Animator>(true);
  _lastPosition = cursor->position();
  cursor->gameObject().SetActive(true);
}

void IronDeformer::OnDisable() {
  if (Transform* cursor = _cursor.get()) cursor->gameObject().SetActive(false);
  SetParticlesActive(false);
}

void IronDeformer::SetParticlesActive(bool on) {
  ParticleSystem* ps = _particleSystem.get();
  // Acts on a change only, so calling this every frame does not restart an effect that is already
  // emitting.
  if (!ps || ps->isEmitting() == on) return;
  if (on)
    ps->Play();
  else
    ps->Stop();
}

void IronDeformer::Update() {
  if (Input::GetKeyDown(KeyCode::R)) {
    if (IronController* controller = _ironController.get()) controller->ResetMesh();
  } else if (Input::GetMouseButtonUp(0)) {
    SetParticlesActive(false);
  } else if (Input::GetMouseButton(0)) {
    HandleInput();
  }
  if (Transform* cursor = _cursor.get()) {
    // Contact means that the cursor moved more than 0.1 units since the last frame; a cursor held
    // still on the garment reads as no contact.
    const bool moved = glm::distance(cursor->position(), _lastPosition) > 0.1f;
    if (Animator* a = _cursorAnimator.get()) a->SetBool("contact", moved);
    _lastPosition = cursor->position();
  }
}

void IronDeformer::HandleInput() {
  Camera* cam = Camera::main();
  RaycastHit hit;
  if (!cam || !Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) {
    SetParticlesActive(false);
    return;
  }
  if (Transform* cursor = _cursor.get()) {
    cursor->SetPosition(hit.point);
    if (_normalize) SetUpAxis(*cursor, hit.normal);
  }
  IronController* controller = _ironController.get();
  // The cursor follows any surface, but only a hit on the garment itself counts as ironing.
  if (!controller || !hit.collider || &hit.collider->gameObject() != &controller->gameObject()) return;
  // Runs down during ironing time alone. It keeps falling below zero afterwards, and _isCompleted
  // makes sure the event fires once.
  _duration -= Time::deltaTime;
  if (_duration < 0.0f && !_isCompleted) {
    _isCompleted = true;
    _onCompleted.Invoke();
  }
  SetParticlesActive(true);
  // The force point is shifted along the surface normal, outwards for a positive _forceOffset,
  // which changes which rest positions fall within the controller's reach.
  controller->AddDeformingForce(hit.point + hit.normal * _forceOffset);
}

}  // namespace game
