/*
 * Runs one cut from set-up to the fly-off of the cut piece. StartResizer resets the gauge and
 * starts StartRoutine, which places camera and scissors and sets isActivated after a second; until
 * then Update ignores input. Update then advances slideValue while the finger is held, or follows
 * a free-hand drag, and clears isActivated before it starts DoneRoutine, so the ending starts
 * once. DoneRoutine shows the finished shape, records the verdict and finally asks the step
 * whether it is done.
 */
#include "game/tailoring/clothe_cutter.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/slider.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/utility.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/tweener.h"
#include "game/services/utils.h"
#include "game/tailoring/cut_clothes.h"

namespace game {

using namespace engine;

namespace {
// Does nothing without a line or a material, so a cut without a drawn line still runs.
void SetLineProgress(Renderer* line, float progress) {
  if (!line) return;
  if (auto m = line->material()) m->SetFloat("_Progress", progress);
}
HapticManager* Haptics() { return HapticManager::instance.get(); }
}  // namespace

// The step handed to StartResizer wins; the shared CutClothes instance is the fallback, and the
// result can still be null, so callers check it.
CutClothes* ClotheCutter::Step() const {
  if (CutClothes* s = triggererScript.get()) return s;
  return CutClothes::instance.get();
}

void ClotheCutter::Start() {
  isActivated = false;
  mouseDown = false;
  Utils::SetVisible(info.pin, false);
  Utils::SetVisible(info.sliderParent, false);
}

// A null triggerer keeps the step remembered earlier. Set-up must come first, since StartRoutine
// works on the gauge that SetupResizer chooses.
void ClotheCutter::StartResizer(CutClothes* triggerer) {
  if (triggerer) triggererScript = triggerer;
  SetupResizer();
  StartCoroutine(StartRoutine());
}

void ClotheCutter::SetupResizer() {
  if (info.handGuide)
    if (LevelManager* lm = LevelManager::instance.get()) handModel = lm->handModel;
  // Chosen before the lines below, which reset the slider and hide the parent of this very gauge.
  gauge = tailoring::ChooseGauge(info, true);
  if (auto* gm = GameManager::instance.get()) gm->ShowTutorial("scissor");
  if (info.freeHandControl)
    if (Animator* a = gauge.sliderAnim.get()) a->SetTrigger("move");
  if (Slider* s = gauge.slider.get()) s->value = 0.0f;
  slideValue = 0.0f;
  if (CutClothes* step = Step()) step->SetHandGuideMotionTime(0.0f);
  Utils::SetVisible(info.pin, false);
  Utils::SetVisible(gauge.sliderParent, false);
}

Routine ClotheCutter::StartRoutine() {
  if (Renderer* line = lineRenderer.get())
    if (Transform* p = line->transform().parent()) p->gameObject().SetActive(true);
  if (VirtualCamera* cam = info.resizerCam.get()) Utility::SetVirtualCameraSolo(*cam);
  if (GameObject* hand = handModel.get())
    if (auto* t = hand->GetComponent<Tweener>()) t->target = info.handGuide;
  CutClothes* step = Step();
  // The scissors travel to the anchor at speed 5 during the wait and switch to 20 once the cut can
  // begin.
  if (Tweener* scissors = step ? step->mainScissor.get() : nullptr) {
    scissors->speed = 5.0f;
    if (scissorAnimator) scissors->target = scissorAnimator;
  }
  co_await WaitForSeconds{1.0f};
  if (Animator* a = gauge.sliderAnim.get()) {
    a->SetBool("mirror", info.sliderDirection == AutomaticSliderDirection::rightToLeft);
    if (info.freeHandControl) {
      // In free-hand mode the finger sets the slider's value, so the gauge's animator is switched
      // off.
      a->SetEnabled(false);
    } else if (gauge.isUsingGlobalSlider) {
      a->SetFloat("sliderSpeed", 0.0f);
      co_await NextFrame{};
      // The animator is fetched again because it may have gone during the frame's wait.
      if (Animator* again = gauge.sliderAnim.get()) again->SetFloat("sliderSpeed", info.sliderSpeed);
    }
  }
  // Looked up again, as the step may have changed or gone in the second since the first lookup.
  step = Step();
  if (Tweener* scissors = step ? step->mainScissor.get() : nullptr) scissors->speed = 20.0f;
  // Set last, so no press counts before the camera, gauge and scissors are ready.
  isActivated = true;
}

void ClotheCutter::ChangeHandleSprite() {
  tailoring::ChangeHandleSprite(gauge, info, handleSpriteNormal, handleSpriteGreen, false);
}

// Stores the result as well as returning it; DoneRoutine relies on currentResult being filled in
// here.
bool ClotheCutter::CheckIfCorrectSliderValue() {
  currentResult = "green";
  return true;
}

void ClotheCutter::Update() {
  if (!isActivated || isDone_) return;
  if (gauge.sliderHandle1 && gauge.sliderHandle2) ChangeHandleSprite();
  // Driven from the progress as it stood at the start of the frame.
  tailoring::DriveResizers(info.resizers, slideValue);
  // Over UI the garment is still driven by the line above, but presses and releases are not read
  // and the cut does not advance.
  if (tailoring::PointerOverUI()) return;
  CutClothes* step = Step();
  if (!info.freeHandControl) {
    if (tailoring::PointerPressed()) {
      // localSpeed is the factor that lets the cut run: 1 from a press, 0 after a release, so a
      // cut can be paused and resumed from the same slideValue.
      localSpeed = 1.0f;
      mouseDown = true;
      if (step) step->MainScissorAnimTrigger("cut");
      if (!gauge.isUsingGlobalSlider) {
        if (auto* h = Haptics()) h->StartContinousHaptic();
        if (Animator* a = gauge.sliderAnim.get()) a->SetTrigger("move");
      }
    }
    if (tailoring::PointerReleased() && mouseDown) {
      if (auto* h = Haptics()) {
        if (!gauge.isUsingGlobalSlider) h->StopContinousHaptic();
        h->HeavyHaptic();
      }
      localSpeed = 0.0f;
      if (step) step->MainScissorAnimTrigger("idle");
    }
    // With sliderSpeed 1 at 60 frames a second each frame adds about 0.0128, so the 0.99 that ends
    // the cut is reached after some 1.29 seconds of holding.
    slideValue = Mathf::Clamp01(slideValue + Time::deltaTime * (info.sliderSpeed / 1.3f) * localSpeed);
    if (step) step->SetHandGuideMotionTime(slideValue);
    SetLineProgress(lineRenderer.get(), slideValue);
    if (slideValue >= 0.99f && !isDone_) {
      // Cleared before the coroutine starts, so the next Update returns at once and cannot start
      // the ending again.
      isActivated = false;
      slideValue = 0.99f;
      localSpeed = 0.0f;
      // The line is drawn full although slideValue rests at 0.99, so no gap is left at its end.
      SetLineProgress(lineRenderer.get(), 1.0f);
      if (step) step->MainScissorAnimTrigger("idle");
      StartCoroutine(DoneRoutine());
    }
    return;
  }
  // Free-hand: only the hidden gauge moves; the first release ends the cut.
  const Vec3 now = Input::mousePosition();
  if (tailoring::PointerPressed()) {
    mouseDown = true;
    // Starting from the press position makes the first move zero; otherwise the gauge would jump
    // by the distance the pointer travelled before the press.
    lastMousePosition = now;
  }
  // Handled before the move below, so the frame of the release no longer shifts the gauge.
  if (tailoring::PointerReleased() && mouseDown) {
    isActivated = false;
    mouseDown = false;
    StartCoroutine(DoneRoutine());
  }
  if (mouseDown)
    if (Slider* s = gauge.slider.get()) tailoring::FreeHandMove(*s, info, lastMousePosition, now);
  lastMousePosition = now;
}

Routine ClotheCutter::DoneRoutine() {
  isDone_ = true;
  localSpeed = 0.0f;
  // The last frame's drive read a progress just short of the end; a finished cut shows its
  // finished shape.
  tailoring::DriveResizers(info.resizers, 1.0f);
  if (auto* h = Haptics()) h->StopContinousHaptic();
  if (CutClothes* step = Step()) step->MainScissorBackToOrigin();
  // Runs beside this routine: the piece falls during the second's wait further down.
  StartCoroutine(FlyRoutine());
  // Must precede the journal line, which reads the result this call stores.
  CheckIfCorrectSliderValue();
  PlayJournal::Verdict(currentResult);
  if (auto* sound = SoundManager::instance.get()) sound->TriggerSound(1);
  if (LevelManager* lm = LevelManager::instance.get())
    if (Animator* head = lm->headAnim.get()) head->SetTrigger("happy");
  Log("Correct");
  Utils::SetVisible(gauge.sliderParent, false);
  Utils::SetVisible(info.pin, true);
  co_await WaitForSeconds{1.0f};
  if (!disableHide) {
    for (auto& o : objectsToHideAfter) Utils::SetVisible(o, false);
    for (auto& o : objectsToShowAfter) Utils::SetVisible(o, true);
  }
  // Asked last, after the wait and the swap of objects, so the step does not move on while this
  // cut is still being shown.
  if (CutClothes* step = Step()) step->CheckIfDone();
}

// The weight follows the square of the time: with the default range 0 to 100, half a second in
// gives 25, not 50. The renderer is fetched on each pass because it may go away between frames.
Routine ClotheCutter::FlyRoutine() {
  for (float f = 0.0f; f <= 1.0f; f += Time::deltaTime) {
    // The piece drops as a falling thing does: slowly at first, then faster.
    const float t = Mathf::Clamp01(f);
    if (SkinnedMeshRenderer* r = flyRenderer.get())
      r->SetBlendShapeWeight(cutFlyBlendshapeIndex, cutFlyFromTo.x + (cutFlyFromTo.y - cutFlyFromTo.x) * t * t);
    co_await WaitForEndOfFrame{};
  }
  // The loop's last step lands short of 1; the piece ends where it was sent.
  if (SkinnedMeshRenderer* r = flyRenderer.get()) r->SetBlendShapeWeight(cutFlyBlendshapeIndex, cutFlyFromTo.y);
}

}  // namespace game
