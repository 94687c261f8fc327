#include "game/thriftshop/intro.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/character/change_outfit.h"
#include "game/economy/coin_text.h"
#include "game/economy/payout.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/start_button.h"
#include "game/services/haptic_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/utils.h"

namespace game {

using namespace engine;

namespace {

// The level's own outfit switcher; the most recent one when the runtime has none.
ChangeOutfit* Outfit() {
  if (LevelManager* lm = LevelManager::instance.get())
    if (ChangeOutfit* o = lm->changeOutfit.get()) return o;
  return ChangeOutfit::instance.get();
}

}  // namespace

void Intro::OnStepStart() {
  Step::OnStepStart();
  started_ = false;
  mouseDown = false;
  if (GameObject* button = nextButton.get())
    if (Button* b = button->GetComponent<Button>()) click_ = b->onClick.Subscribe([this] { StartFromTap(); });
  if (ChangeOutfit* outfit = Outfit()) outfit->initialClothes();
  // What the order pays for a good result, the sum the recap then shows.
  if (Text* price = numberText.get()) price->text = CoinText(OfferedPay());
  Invoke("showDialogue", kDialogueDelay, [this] { showDialogue(); });
  canClick = false;
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->skipIntro) {
    StartGame(true);
    return;
  }
  // The game manager's intro flag governs this screen; entering the step raises it (screens
  // that cover the intro lower it meanwhile). A skipped intro never shows, not even for a frame.
  if (GameManager* gm = GameManager::instance.get()) gm->introOn();
  Invoke("ShowVIP", kButtonDelay, [this] { ShowVIP(); });
  Invoke("ShowNextButton", kButtonDelay, [this] { ShowNextButton(); });
}

void Intro::OnStepEnd() {
  Step::OnStepEnd();
  if (ChangeOutfit* outfit = Outfit()) outfit->changeClothes();
}

void Intro::Update() {
  GameManager* gm = GameManager::instance.get();
  Utils::SetVisible(introCanvas, gm && gm->intro);
  if (EventSystem::IsPointerOverGameObject()) return;
  if (Input::GetMouseButtonDown(0)) mouseDown = true;
  if (Input::GetMouseButtonUp(0) && canClick && mouseDown) StartFromTap();
}

void Intro::StartFromTap() {
  if (!canClick) return;
  Utils::SetVisible(vipObject, false);
  StartGame(false);
}

void Intro::StartGame(bool skipIntro) {
  // Play starts once per step, whichever of the skip, the button or a tap asks first.
  if (started_) return;
  started_ = true;
  canClick = false;
  if (!skipIntro) {
    if (Animator* a = targetPictureAnim.get()) a->SetTrigger("out");
    if (HapticManager* h = HapticManager::instance.get()) h->ButtonHaptic();
    if (SoundManager* s = SoundManager::instance.get()) s->TriggerSound(0);
  }
  // A player's start goes through the button's StartButton when it has one, so the level
  // starts after the "levelStart" interstitial; a skipped intro starts at once.
  StartButton* button = nextButton ? nextButton->GetComponent<StartButton>() : nullptr;
  Utils::SetVisible(nextButton, false);
  if (!skipIntro && button) {
    button->StartGame();
    return;
  }
  if (GameManager* gm = GameManager::instance.get())
    gm->StartGame(skipIntro);
  else
    Log("Intro: no game manager to start the level");
}

void Intro::showDialogue() { Utils::SetVisible(dialogueBox, true); }

void Intro::ShowVIP() {
  // The level template is shared by every garment, so the pick's VIP flag decides as well as
  // the runtime's own setting.
  const LevelManager* lm = LevelManager::instance.get();
  const GameManager* gm = GameManager::instance.get();
  Utils::SetVisible(vipObject, (lm && lm->VIPLevel) || (gm && gm->isVIP));
}

void Intro::ShowNextButton() {
  canClick = true;
  Utils::SetVisible(nextButton, true);
  GameObject* button = nextButton.get();
  if (!button) return;
  Transform& t = button->transform();
  Text* label = t.childCount() > 1 ? t.GetChild(1).gameObject().GetComponentInChildren<Text>(true) : nullptr;
  if (!label) {
    Log("Intro: the next button has no text under its second child");
    return;
  }
  const GameManager* gm = GameManager::instance.get();
  label->text = "Day " + std::to_string((gm ? gm->currentLevelIndex : 0) + 1);
}

}  // namespace game
