/*
 * Lets the player roll a chosen pattern onto the garments, take it back, or confirm it.
 * ChangeDecal loads the brush and the tool's drum, and UndoPrint clears the layer and brings the
 * panel back. Confirm starts a routine that judges the choice and moves on after a second. The
 * last selected index decides the verdict.
 */
#include "game/tailoring/printing.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/paint/paint_emitter.h"
#include "engine/paint/sphere_painter.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_image.h"
#include "game/flow/play_journal.h"
#include "game/flow/steps_manager.h"
#include "game/tailoring/paint_step_support.h"
#include "game/tailoring/painter.h"

namespace game {

using namespace engine;

void Printing::OnStepStart() {
  Step::OnStepStart();
  if (UIImage* tip = tipImage.get())
    if (UIImage* swatch = SwatchOfButton(groupSelectorParent.get(), correctIndex)) tip->sprite = swatch->sprite;
  BeginToolStep(kLayer);
  // Starts on pattern 0, so brush and currentIndex agree before the player has chosen anything.
  ChangeDecal(0);
  if (GameObject* confirm = confirmationButton.get()) confirm->SetActive(false);
}

void Printing::OnStepEnd() {
  Step::OnStepEnd();
  // Garments that were never printed get their print layer switched off here.
  KeepPaintedLayer(objectsToAffect, kLayer);
}

void Printing::TargetLayer(GameObject& garment, int layer) { AimBrush(painterScript.get(), garment, layer); }

void Printing::ChangeDecal(int index) {
  SpherePainter* brush = painterScript.get();
  if (!brush) return;
  if (index < 0 || index >= int(texture.size())) {
    Log(gameObject().name + ": no pattern " + std::to_string(index));
    return;
  }
  // Reached only with a brush and a valid index, so a refused choice does not move the tool.
  RecenterTool();
  currentIndex = index;
  brush->SetBlendTexture(texture[size_t(index)]);
  // The drum shows the same texture that the brush prints.
  if (Renderer* drum = toolRenderer.get()) drum->material()->SetTexture("_BaseMap", texture[size_t(index)]);
}

void Printing::ShowConfirmationButton() {
  if (GameObject* confirm = confirmationButton.get()) confirm->SetActive(true);
}

void Printing::UndoPrint() {
  if (GameObject* confirm = confirmationButton.get()) confirm->SetActive(false);
  if (Animator* panel = UIAnimator.get()) panel->SetTrigger("in");
  // Painter forgets its hint after sending it out, so it is handed over again for the next print
  // to dismiss the panel.
  if (Painter* roller = painter.get()) roller->UIAnimator = UIAnimator;
  if (PaintEmitter* wipe = undoPrinter.get()) wipe->PaintOnce();
  // A wipe that missed the garment must not leave the print the player took back.
  ClearToolLayer(kLayer);
}

void Printing::Confirm() {
  // Sits before the isDone test, so repeated presses still give sound and vibration.
  TapFeedback(0);
  if (isDone) return;
  isDone = true;  // at once, so a second press cannot start the routine again
  StartCoroutine(DoneRoutine());
}

Routine Printing::DoneRoutine() {
  isDone = true;
  PutToolAway();
  const bool right = currentIndex == correctIndex;
  TriggerHead(right ? "happy" : "sad");
  PlayJournal::Verdict(right ? "green" : "red");
  // A wrong print counts as two adjustments, against one in PaintDress.
  if (!right) AddWrongAdjustments(2);
  co_await WaitForSeconds{1.0f};
  if (StepsManager* steps = StepsManager::instance.get()) steps->NextStep();
}

Routine Printing::BlinkRoutine() { co_return; }

}  // namespace game
