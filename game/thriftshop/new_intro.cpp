/*
 * Runs the greeting screen as a small state machine driven by Update. Each frame either hides the
 * button, dialogue and hider or schedules the delayed calls that show them. The button's click and
 * a tap outside the UI both end in StartGame, where running_ lets only the first one advance the
 * steps manager.
 */
#include "game/thriftshop/new_intro.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/economy/coin_text.h"
#include "game/economy/payout.h"
#include "game/flow/game_manager.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"

namespace game {

using namespace engine;

void NewIntro::OnStepStart() {
  Step::OnStepStart();
  canClick = false;
  clicked = false;
  mouseDown = false;
  running_ = true;
  if (Text* t = numberText.get()) t->text = CoinText(OfferedPay());
  if (Animator* head = charHeadAnim.get()) head->SetTrigger("smile");
}

// The click goes through clickTrue first, so Update hides the screen's parts from then on instead
// of scheduling them again.
void NewIntro::Start() {
  if (GameObject* button = nextButton.get())
    if (auto* b = button->GetComponent<engine::Button>())
      dayClick_ = b->onClick.Subscribe([this] {
        clickTrue();
        StartGame(false);
      });
}

void NewIntro::OnStepEnd() {
  Step::OnStepEnd();
  running_ = false;
  if (GameManager* gm = GameManager::instance.get()) gm->turnThrift();
}

void NewIntro::Update() {
  if (GameObject* canvas = introCanvas.get()) canvas->SetActive(true);
  const GameManager* gm = GameManager::instance.get();
  // Repeated each frame, so a delayed call that shows one of these parts late is undone at the
  // next update.
  if ((gm && gm->isOnChangeCharacter) || clicked) {
    for (auto* o : {&nextButton, &dialogueBox, &hider})
      if (GameObject* g = o->get()) g->SetActive(false);
  } else {
    introOn();
    if (GameObject* h = hider.get()) h->SetActive(true);
  }

  // A tap outside the UI counts like the button once the button shows; the press must have
  // started outside the UI too.
  if (!running_ || clicked) return;
  if (EventSystem::IsPointerOverGameObject()) {
    // Forgets an earlier outside press, so a press on a panel that is dragged off and released
    // outside does not start the game.
    if (Input::GetMouseButtonDown(0)) mouseDown = false;
    return;
  }
  if (Input::GetMouseButtonDown(0)) mouseDown = true;
  if (Input::GetMouseButtonUp(0) && mouseDown && canClick) {
    clickTrue();
    StartGame(false);
  }
}

void NewIntro::introOn() {
  // Update calls this every frame, so without the pending checks each frame would queue another
  // call. Once a call has fired it is scheduled again, which brings the button back within about a
  // second after a character change hid it.
  if (!IsInvoking("ShowNextButton")) Invoke("ShowNextButton", 1.0f, [this] { ShowNextButton(); });
  if (!IsInvoking("showDialogue")) Invoke("showDialogue", 0.5f, [this] { showDialogue(); });
  if (!IsInvoking("ShowVIP")) Invoke("ShowVIP", 1.0f, [this] { ShowVIP(); });
}

void NewIntro::showDialogue() {
  if (GameObject* box = dialogueBox.get()) box->SetActive(true);
}

void NewIntro::ShowNextButton() {
  GameObject* button = nextButton.get();
  if (!button) return;
  button->SetActive(true);
  // Taps count only from here on; without a button object this stays false.
  canClick = true;
  // The label sits under the second child, so a button with fewer than two still works but keeps
  // its text. A level index of 0 reads "Day 1".
  if (button->transform().childCount() < 2) return;
  // The day as the level's intro and header count it: a VIP level is played within a day.
  const int day = (GameManager::instance ? GameManager::instance->currentLevelIndex : 0) + 1;
  if (Text* label = button->transform().GetChild(1).gameObject().GetComponentInChildren<Text>(true))
    label->text = "Day " + std::to_string(day);
}

void NewIntro::StartGame(bool skipIntro) {
  // The button and a tap can land in the same frame; the sequence moves on once.
  if (!running_) return;
  // Cleared before NextStep, so a second request finds the step already left.
  running_ = false;
  canClick = false;
  if (!skipIntro) {
    if (Animator* picture = targetPictureAnim.get()) picture->SetTrigger("out");
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->ButtonHaptic();
    if (SoundManager* sound = SoundManager::instance.get()) sound->TriggerSound(0);
  }
  if (GameObject* button = nextButton.get()) button->SetActive(false);
  // The manager above this object in the hierarchy takes precedence; the global instance is the
  // fallback.
  StepsManager* steps = GetComponentInParent<StepsManager>();
  if (!steps) steps = StepsManager::instance.get();
  if (steps) steps->NextStep();
}

}  // namespace game
