/*
 * Steers a paint emitter with the finger until the player confirms a pattern. Update places the
 * pointer ray and switches the emitter, ChangePaint swaps the brush texture, and Confirm judges
 * the choice and takes over the same ray and emitter for one big fill. Once isDone is set, Update
 * leaves both alone.
 */
#include "game/tailoring/paint_dress.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/sphere_painter.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/paint_step_support.h"

namespace game {

using namespace engine;

namespace {
bool PointerOverUI() {
  // A touch is looked up by its finger id; the call without an id serves the mouse.
  if (Input::touchCount() > 0) return EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
  return EventSystem::IsPointerOverGameObject();
}
}  // namespace

void PaintDress::Update() {
  // Without this return the next frame would pull the ray back to the finger and switch the fill's
  // emitter off.
  if (isDone) return;
  // A press that began on a pattern button or the confirm button paints nothing.
  if (Input::GetMouseButtonDown(0)) pressOnUI_ = PointerOverUI();
  const bool painting = Input::GetMouseButton(0) && !pressOnUI_;
  if (Transform* ray = pointerRay.get(); ray && painting)
    if (Camera* cam = Camera::main()) {
      const Ray r = cam->ScreenPointToRay(Input::mousePosition());
      ray->SetPosition(r.origin);
      ray->SetRotation(QuatLookRotation(r.direction, Vec3(0, 1, 0)));
    }
  // Touching the emitter only on a change keeps one hold as one stroke.
  if (PaintEmitter* emitter = hitBetween.get(); emitter && emitter->enabled() != painting)
    emitter->SetEnabled(painting);
}

void PaintDress::ChangePaint(int index) {
  // A refused index leaves both the brush and currentIndex as they were.
  if (index < 0 || index >= int(textures.size())) {
    Log(gameObject().name + ": no pattern " + std::to_string(index));
    return;
  }
  if (SpherePainter* brush = painter.get()) brush->SetTileTexture(textures[size_t(index)]);
  currentIndex = index;
}

void PaintDress::Confirm() {
  if (isDone) return;
  // A wrong pattern costs one adjustment but does not block the step: the fill and the move onward
  // follow either way.
  if (currentIndex != correctIndex) {
    AddWrongAdjustments(1);
    if (GameManager* gm = GameManager::instance.get()) gm->TriggerFeedback(false);
  } else {
    PlayJournal::Verdict("green");
  }
  if (GameObject* panel = UISelector.get()) panel->SetActive(false);
  if (SpherePainter* brush = painter.get()) brush->radius = kFillRadius;
  isDone = true;
  if (Transform* ray = pointerRay.get())
    if (Transform* from = fillFrom.get()) {
      ray->SetPosition(from->position());
      ray->SetRotation(from->rotation());
    }
  if (PaintEmitter* emitter = hitBetween.get()) {
    // The fill is one stamp along the line as it is; a fresh stroke in case it was already on.
    emitter->SetEnabled(false);
    emitter->SetEnabled(true);
  }
  Invoke("NextStep", 1.0f, [this] { NextStep(); });
}

void PaintDress::NextStep() {
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

}  // namespace game
