/*
 * Runs one adjustment of a garment: the player moves a gauge, its value morphs the garment, and
 * the distance from the green centre gives green, yellow or red. StartResizer sets up the gauge,
 * and StartRoutine opens it to input after a second. In free-hand mode Update ends the adjustment
 * at the release of the first real drag; otherwise SliderInteraction judges each change and lets
 * the player retry until green. Both paths end in DoneRoutine, which gives the feedback and
 * reports to the step.
 */
#include "game/tailoring/clothe_resizer.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/slider.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/utility.h"
#include "game/services/sound_manager.h"
#include "game/services/tweener.h"
#include "game/services/utils.h"
#include "game/social/emoji_canvas.h"
#include "game/tailoring/resize_clothes.h"
#include "game/tailoring/slider_resizer.h"

namespace game {

using namespace engine;

namespace {
// Both limits are inclusive distances from the green centre. With the centre at 0.5, a value of
// 0.52 is green, 0.6 is yellow and 0.75 is red.
constexpr float kGreenTolerance = 0.03f;
constexpr float kYellowTolerance = 0.2f;
}  // namespace

void ClotheResizer::Start() {
  isActivated = false;
  mouseDown = false;
  Utils::SetVisible(info.pin, false);
  Utils::SetVisible(info.sliderParent, false);
}

// EmojiBurst stops the repeating call only after two seconds, so a component disabled sooner has
// to cancel it here.
void ClotheResizer::OnDisable() { StopSpawnMoreEmoji(); }

// A null triggerer keeps the step remembered earlier.
void ClotheResizer::StartResizer(ResizeClothes* triggerer) {
  if (triggerer) triggererScript = triggerer;
  SetupResizer();
  StartCoroutine(StartRoutine());
}

void ClotheResizer::SetupResizer() {
  // ChooseGauge replaces the whole binding, so handles assigned beforehand are saved and put back.
  // Update changes their sprites only when both are set.
  const Ref<UIImage> h1 = gauge.sliderHandle1, h2 = gauge.sliderHandle2;
  gauge = tailoring::ChooseGauge(info, false);
  gauge.sliderHandle1 = h1;
  gauge.sliderHandle2 = h2;
  if (auto* gm = GameManager::instance.get()) gm->ShowTutorial(gauge.isUsingGlobalSlider ? "resize" : "flip");
  if (info.freeHandControl)
    if (Animator* a = gauge.sliderAnim.get()) a->SetTrigger("move");
  if (Slider* s = gauge.slider.get()) s->value = 0.0f;
  Utils::SetVisible(info.pin, false);
  Utils::SetVisible(gauge.sliderParent, false);
  // The SliderResizer gets the same green centre that Difference measures against when there is
  // none.
  if (SliderResizer* g = _sliderParent.get()) g->SetupSliderResizer(0.0f, info.GreenCenter(), *this);
}

Routine ClotheResizer::StartRoutine() {
  if (VirtualCamera* cam = info.resizerCam.get()) Utility::SetVirtualCameraSolo(*cam);
  LevelManager* lm = LevelManager::instance.get();
  if (Animator* body = lm ? lm->characterAnim.get() : nullptr) {
    switch (info.characterAnimation) {
      case CharacterAnimation::forward: body->SetTrigger("lookForward"); break;
      case CharacterAnimation::left: body->SetTrigger("lookLeft"); break;
      case CharacterAnimation::right: body->SetTrigger("lookRight"); break;
      default: body->SetTrigger("lookDown"); break;
    }
  }
  if (GameObject* hand = handModel.get())
    if (auto* t = hand->GetComponent<Tweener>()) t->target = info.handGuide;
  co_await WaitForSeconds{1.0f};
  // The gauge stays hidden through the second's wait, while the camera and the character's pose
  // change.
  Utils::SetVisible(gauge.sliderParent, true);
  if (Animator* a = gauge.sliderAnim.get()) {
    a->SetBool("mirror", info.sliderDirection == AutomaticSliderDirection::rightToLeft);
    if (info.freeHandControl) {
      // In free-hand mode the finger moves the slider, so the animator is switched off.
      a->SetEnabled(false);
    } else if (gauge.isUsingGlobalSlider) {
      a->SetFloat("sliderSpeed", 0.0f);
      co_await NextFrame{};
      // Fetched again, since the animator may have gone during the frame's wait.
      if (Animator* again = gauge.sliderAnim.get()) again->SetFloat("sliderSpeed", info.sliderSpeed);
    }
  }
  // The set-up's own moves of the gauge are not the player's: a tap before any drag is no answer.
  sliderChanged = false;
  // Update and SliderInteraction both return early until this is set, so nothing is judged during
  // the set-up.
  isActivated = true;
  if (GameObject* hand = handModel.get()) hand->SetActive(true);
}

void ClotheResizer::ChangeHandleSprite() {
  tailoring::ChangeHandleSprite(gauge, info, handleSpriteNormal, handleSpriteGreen, true);
}

// The SliderResizer's own measure goes first when there is one. With neither it nor a slider the
// answer is 1, which is judged red.
float ClotheResizer::Difference() const {
  if (SliderResizer* g = _sliderParent.get()) return g->CheckSliderValues();
  const Slider* s = gauge.slider.get();
  return s ? std::fabs(s->value - info.GreenCenter()) : 1.0f;
}

// Also stores the colour in currentResult, which the feedback reads afterwards. Only green returns
// true, so yellow counts as a wrong adjustment too.
bool ClotheResizer::CheckIfCorrectSliderValue(float difference) {
  currentResult = difference <= kGreenTolerance ? "green" : difference <= kYellowTolerance ? "yellow" : "red";
  return difference <= kGreenTolerance;
}

void ClotheResizer::SliderInteraction() {
  if (!sliderChanged || !isActivated || isDone_) return;
  // Uses up the change, so a second call without a new move is not judged or counted again.
  sliderChanged = false;
  if (CheckIfCorrectSliderValue(Difference())) {
    isActivated = false;
    StartCoroutine(DoneRoutine());
    return;
  }
  Log("Show Feedback Message (example Almost!)");
  if (auto* gm = GameManager::instance.get()) gm->TriggerFeedback(false, currentResult);
  // A miss leaves isActivated set: the player may try again, and each failed try adds one.
  if (auto* gm = GameManager::instance.get()) ++gm->numOfWrongAdjustments;
}

void ClotheResizer::Update() {
  if (!isActivated || isDone_) return;
  if (gauge.sliderHandle1 && gauge.sliderHandle2) ChangeHandleSprite();
  Slider* slider = gauge.slider.get();
  // The flag is only read here; it stays set until SliderInteraction judges the change.
  if (sliderChanged)
    if (Animator* a = gauge.sliderAnim.get()) {
      a->SetTrigger("move");
      if (SliderResizer* g = _sliderParent.get()) a->SetFloat("sliderSpeed", g->pseudoSliderValue);
    }
  if (slider) tailoring::DriveResizers(info.resizers, slider->value);
  // A press on a button is not a press on the gauge; a drag that started elsewhere is followed
  // to its end, over buttons or not.
  const bool pressed = tailoring::PointerPressed() && !tailoring::PointerOverUI();
  const Vec3 now = Input::mousePosition();
  if (info.freeHandControl) {
    if (pressed) {
      mouseDown = true;
      // Cleared on each press, so the movement of an earlier press cannot turn a plain tap into an
      // answer.
      movedThisPress_ = false;
      lastMousePosition = now;
    }
    if (mouseDown && slider) {
      const float before = slider->value;
      // FreeHandMove is the fallback for when FollowFinger reports that it did not handle the
      // move.
      if (!tailoring::FollowFinger(*slider, lastMousePosition, now))
        tailoring::FreeHandMove(*slider, info, lastMousePosition, now);
      movedThisPress_ = movedThisPress_ || slider->value != before;
    }
    // Comes after the move, so the last bit of a drag made in the release frame still counts
    // towards the answer.
    if (tailoring::PointerReleased() && mouseDown) {
      mouseDown = false;
      // The first drag is final; a tap that left the gauge where it was is not an answer.
      if (movedThisPress_) {
        isActivated = false;
        StartCoroutine(DoneRoutine());
      }
    }
    lastMousePosition = now;
    return;
  }
  // Without free hand this only tracks the press; the judging is left to SliderInteraction.
  if (pressed) mouseDown = true;
  if (tailoring::PointerReleased()) mouseDown = false;
}

Routine ClotheResizer::DoneRoutine() {
  if (doneStarted_) co_return;  // once per adjustment, whoever asks
  doneStarted_ = true;
  isDone_ = true;
  // Judged afresh, because a free-hand drag arrives here without a verdict. It must come before
  // the feedback, which passes currentResult on.
  const bool correct = CheckIfCorrectSliderValue(Difference());
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->TriggerFeedback(correct, currentResult);
  SoundManager* sound = SoundManager::instance.get();
  if (sound) sound->TriggerSound(2);
  if (currentResult == "green") {
    if (sound) sound->TriggerSound(1);
    StartCoroutine(EmojiBurst());
  } else if (sound) {
    sound->TriggerSound(2);
  }
  if (LevelManager* lm = LevelManager::instance.get())
    if (Animator* head = lm->headAnim.get()) head->SetTrigger(correct ? "happy" : "sad");
  // SliderInteraction enters only with a green result, so this adds the miss of a free-hand drag,
  // which has not been counted before.
  if (!correct && gm) ++gm->numOfWrongAdjustments;
  Utils::SetVisible(gauge.sliderParent, false);
  Utils::SetVisible(info.pin, true);
  co_await WaitForSeconds{1.0f};
  if (!disableHide) {
    for (auto& o : objectsToHideAfter) Utils::SetVisible(o, false);
    for (auto& o : objectsToShowAfter) Utils::SetVisible(o, true);
  }
  // Reported after the pin has shown for a second and the objects are swapped. Only the step in
  // triggererScript is told; there is no fallback to a shared instance.
  if (ResizeClothes* step = triggererScript.get()) step->CheckIfDone();
}

void ClotheResizer::SpawnMoreEmoji() {
  if (EmojiCanvas* e = EmojiCanvas::instance.get()) e->SpawnEmoji();
}

// The name must match the one EmojiBurst gives to InvokeRepeating, or the repetition would go on.
void ClotheResizer::StopSpawnMoreEmoji() { CancelInvoke("SpawnMoreEmoji"); }

// Spawns at once and then at the canvas's rate for about two seconds: a rate of 0.5 gives roughly
// four spawns. Without an enabled canvas nothing is started.
Routine ClotheResizer::EmojiBurst() {
  EmojiCanvas* e = EmojiCanvas::instance.get();
  if (!e || !e->enabled()) co_return;
  InvokeRepeating("SpawnMoreEmoji", 0.0f, e->repeatRateForFlip, [this] { SpawnMoreEmoji(); });
  co_await WaitForSeconds{2.0f};
  StopSpawnMoreEmoji();
}

}  // namespace game
