/*
 * Runs the spray step from the first colour to the verdict. OnStepStart prepares the tool and
 * picks colour 0, the palette buttons change currentIndex through ChangePaintColor, and switching
 * the tool on compares that index with correctIndex. Confirm then starts DoneRoutine, which reads
 * the stored isWin, reports the result and moves the game on after one second.
 */
#include "game/tailoring/coloring.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/paint/sphere_painter.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_image.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/tailoring/paint_step_support.h"

namespace game {

using namespace engine;

void Coloring::OnStepStart() {
  Step::OnStepStart();
  if (changeAnimation)
    if (LevelManager* level = LevelManager::instance.get())
      if (Animator* a = level->characterAnim.get()) a->SetTrigger("paint");
  isWin = false;
  BeginToolStep(kLayer);
  // Goes through the same path as a palette button, so the brush, tank and spray start with a
  // matching colour and currentIndex is reset from an earlier run.
  ChangePaintColor(0);
  if (UIImage* tip = tipImage.get())
    if (UIImage* swatch = SwatchOfButton(groupSelectorParent.get(), correctIndex)) tip->sprite = swatch->sprite;
}

void Coloring::OnStepEnd() {
  Step::OnStepEnd();
  KeepPaintedLayer(objectsToAffect, kLayer);
}

void Coloring::TargetLayer(GameObject& garment, int layer) { AimBrush(painterScript.get(), garment, layer); }

void Coloring::ChangePaintColor(int index) {
  Log("Change color " + std::to_string(index));
  if (index < 0 || index >= int(paintColors.size())) {
    Log(gameObject().name + ": no colour " + std::to_string(index));
    return;
  }
  RecenterTool();
  currentIndex = index;
  const Color c = paintColors[size_t(index)];
  if (SpherePainter* brush = painterScript.get()) {
    brush->SetColor(c);
    if (HapticManager* h = HapticManager::instance.get()) h->LightHaptic();
  }
  if (Renderer* tool = toolRenderer.get()) tool->material()->SetColor(c);
  if (Renderer* spray = particleRenderer.get()) {
    spray->material()->SetColor(c);
    StartCoroutine(ShortSprayFX());
  }
}

Routine Coloring::ShortSprayFX() {
  // A colour picked during a running burst recolours the spray but neither restarts nor lengthens
  // the burst, so the painter sound is started and stopped once per burst.
  if (isBursting) co_return;
  isBursting = true;
  Renderer* spray = particleRenderer.get();
  auto* ps = spray ? spray->gameObject().GetComponent<ParticleSystem>() : nullptr;
  if (ps) ps->Play();
  if (SoundManager* s = SoundManager::instance.get()) s->StartPainter();
  co_await WaitForSeconds{kBurstSeconds};
  // Looked up again because the renderer may have been destroyed during the wait.
  if (ParticleSystem* p = particleRenderer ? particleRenderer->gameObject().GetComponent<ParticleSystem>() : nullptr)
    p->Stop();
  if (SoundManager* s = SoundManager::instance.get()) s->StopPainter();
  isBursting = false;
}

void Coloring::CheckIfCorrect() {
  // Once true it stays true: with correctIndex 2, switching on with colour 2 and later with colour
  // 0 still wins.
  if (!isWin) isWin = currentIndex == correctIndex;
}

void Coloring::Confirm() {
  if (isDone) return;
  isDone = true;  // at once, so a second press cannot start the routine again
  StartCoroutine(DoneRoutine());
}

Routine Coloring::DoneRoutine() {
  TapFeedback(0);
  isDone = true;
  PutToolAway();
  TriggerHead(isWin ? "happy" : "sad");
  PlayJournal::Verdict(isWin ? "green" : "red");
  if (!isWin) AddWrongAdjustments(2);
  co_await WaitForSeconds{1.0f};
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

Routine Coloring::BlinkRoutine() { co_return; }

}  // namespace game
