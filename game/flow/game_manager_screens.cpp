// The game manager's operations for the screens around a level: the character change, the shop,
// the environments, the fader and transition overlays, the feedback badge, the shared gauge's
// sprite, the one-time tutorials and the progress header.

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/storage/prefs.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/character/character_builder.h"
#include "game/character/player_character.h"
#include "game/economy/checkmark.h"
#include "game/economy/item_locked_state.h"
#include "game/economy/unlock_system.h"
#include "game/economy/unlockable_items.h"
#include "game/economy/upgrade_manager.h"
#include "game/social/emoji_canvas.h"
#include "game/tailoring/resize_clothes.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/play_journal.h"
#include "game/flow/saved_keys.h"
#include "game/flow/saved_values.h"
#include "game/flow/steps_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/utils.h"
#include "game/thriftshop/intro_selection.h"
#include "publisher/services.h"

namespace game {

using namespace engine;

namespace {
void Show(const std::vector<Ref<GameObject>>& objects, bool visible) {
  for (const auto& o : objects) Utils::SetVisible(o, visible);
}
// FinishCharacterChange switches the toggles off and DestroyIntro switches them back on. A missing
// parent is ignored.
void SetTogglesInteractable(GameObject* parent, bool on) {
  if (!parent) return;
  for (Selectable* s : parent->GetComponentsInChildren<Selectable>(true)) s->interactable = on;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Character change

void GameManager::changeCharacter(int index) {
  // A tap does nothing when the character is already the saved one, while an earlier change is
  // still running, or when there are no toggles.
  if (SavedValues::Index(keys::Icon, 0, keys::kCharacterChoices) == index || !isFinishChanging || !character) return;
  Transform& toggles = character->transform();
  ItemLockedState* lock = index >= 0 && index < toggles.childCount()
                              ? toggles.GetChild(index).GetComponent<ItemLockedState>()
                              : nullptr;
  // The ordinary route, for a toggle without a lock component or one not marked as rewarded. A
  // character that is still locked gets the unlock prompt and this call ends without changing
  // anything.
  if (!lock || !lock->isRewarded) {
    isRewarded = false;
    UnlockableItems* registry = UnlockableItems::instance.get();
    if (registry && registry->CheckCharacterLocked(index)) {
      registry->PromptUnlockCharacter(index);
      return;
    }
    FinishCharacterChange(index);
    return;
  }

  publisher::Services& services = publisher::Services::Get();
  const bool ready = services.IsRewardedAdReady();
  services.LogEvent(publisher::kAnalyticsTarget, "rvClicked",
                    {{"location", std::string("CharacterSelection")},
                     {"adReady", ready ? 1 : 0},
                     {"lastMissionID", levelCount + 1}});
  isRewarded = true;
  // With no ad loaded the player sees the no-ads canvas, if one is set, and keeps the current
  // character.
  if (!ready) {
    if (noAdsCanvas) Instantiate(noAdsCanvas, &transform());
    return;
  }
  // The ad ends at a later time, when the scene may have been reloaded and this manager destroyed.
  // The reference then yields null and the callback stops, where a captured `this` would dangle.
  Ref<GameManager> self(this);
  services.ShowRewardedAd("CharacterSelection", [self, index](bool rewarded) {
    GameManager* gm = self.get();
    if (!gm) return;
    if (!rewarded) {
      // The tick the tap put on the toggle goes; the current character stays, and its toggle is
      // the chosen one again, so the video character can be tapped (and asked for) once more.
      GameObject* toggles = gm->character.get();
      // Climbs three parents from the toggles' object: one here and two in the loop. If the
      // hierarchy ends sooner, `root` is null and the checkmark step is skipped.
      Transform* root = toggles ? toggles->transform().parent() : nullptr;
      for (int i = 0; i < 2 && root; ++i) root = root->parent();
      if (root)
        if (auto* check = root->GetComponent<Checkmark>()) check->DisableCheckmark(index);
      // The saved character is still the old one, since FinishCharacterChange has not run. Its
      // toggle is set without notification so that this does not count as another tap.
      const int current = SavedValues::Index(keys::Icon, 0, keys::kCharacterChoices);
      if (toggles && current >= 0 && current < toggles->transform().childCount())
        if (auto* toggle = toggles->transform().GetChild(current).GetComponent<Toggle>())
          toggle->SetIsOnWithoutNotify(true);
      return;
    }
    // With a registry, the rewarded unlock is handed to it and FinishCharacterChange is not called
    // from here. Without one, the change is made directly.
    if (auto* registry = UnlockableItems::instance.get()) {
      registry->UnlockCharacterRewarded(index);
    } else {
      gm->FinishCharacterChange(index);
    }
    publisher::Services::Get().LogEvent(
        publisher::kAnalyticsTarget, "rvWatched",
        {{"location", std::string("CharacterSelection")}, {"lastMissionID", gm->levelCount + 1}});
  });
}

// Saves the choice, puts it on the records, then takes one of two ways: a running level has its
// model rebuilt in place, while otherwise a new thrift shop is built behind the old one, which
// gets two seconds to leave.
void GameManager::FinishCharacterChange(int index) {
  if (auto* haptics = HapticManager::instance.get()) haptics->LightHaptic();
  if (auto* upgrades = UpgradeManager::instance.get()) upgrades->UpdateUI();
  Prefs::SetInt(keys::Icon, index);
  PlayerCharacter::ForgetHair();
  // Rack hair is left alone here, though levels get theirs. Index 2 gives head 3 and skin 3 on
  // both, and hair 4 on the levels. Start sets the rack's hair as well on the next load.
  for (FleaMarket& f : fleaMarket) {
    f.charBuild.headType = index + 1;
    f.charBuild.skinType = index + 1;
  }
  for (Level& l : levels) {
    l.charBuild.headType = index + 1;
    l.charBuild.hairType = index + 2;
    l.charBuild.skinType = index + 1;
  }
  // On the first day the choice is also offered over the level: the level's model changes in
  // place, since a thrift shop built beside a running level would sit in its scene.
  LevelManager* level = levelManagerScript.get();
  // The reference alone is not enough: the level must also be the first child, the place of the
  // current content.
  if (level && transform().childCount() > 0 && &level->transform() == &transform().GetChild(0)) {
    if (CharacterBuilder* builder = charBuilder.get()) {
      const CharacterBuild look = PlayerCharacter::Look();
      builder->headType = look.headType;
      builder->skinType = look.skinType;
      builder->hairType = look.hairType;
      builder->BuildCharacter();
      PlayerCharacter::SaveWornOutfit(*builder);
    }
    // Nothing is left to wait for on this path, so the toggles stay usable and `isFinishChanging`
    // stays true.
    return;
  }
  if (transform().childCount() > 0)
    if (auto* intro = transform().GetChild(0).GetComponentInChildren<IntroAnimator>(true)) {
      // The old shop's model plays its exit, and its start button goes at once so that play cannot
      // be started from a shop about to be removed.
      if (Animator* model = intro->metarigAnim.get()) model->SetTrigger("exit");
      if (GameObject* button = intro->startButton.get()) Destroy(*button);
    }
  // Together with `isFinishChanging` this blocks a second change until DestroyIntro runs. Another
  // change in between would add a third shop and upset the order DestroyIntro relies on.
  SetTogglesInteractable(characterGroupParent.get(), false);
  Invoke("DestroyIntro", 2.0f, [this] { DestroyIntro(); });
  // The new shop goes after the old one, which stays the first child until DestroyIntro.
  GameObject* old = transform().childCount() > 0 ? &transform().GetChild(0).gameObject() : nullptr;
  // The new shop puts itself first, giving new, old. Moving it to index 1 restores old, new, so
  // DestroyIntro removes the old one and the new shop becomes the first child.
  spawnInitialLevel();
  if (old && currentThriftShop) currentThriftShop->transform().SetSiblingIndex(1);
  isFinishChanging = false;
}

// Removes whatever is the first child, so it relies on the order set up by FinishCharacterChange.
// Only after that are the toggles and changeCharacter released.
void GameManager::DestroyIntro() {
  Utils::DestroyChild(transform(), 0);
  SetTogglesInteractable(characterGroupParent.get(), true);
  isFinishChanging = true;
}

void GameManager::ChangeCharacterOn() {
  isOnChangeCharacter = true;
  // Opening the character page before the first ordinary day is finished does not set the key.
  if (levelCount != 0) Prefs::SetInt(keys::CharNotif, 1);
}

void GameManager::ChangeCharacterOff() { isOnChangeCharacter = false; }

void GameManager::ShowAvatarPage(bool show) { Utils::SetVisible(avatarPanel, show); }

// ---------------------------------------------------------------------------------------------
// Shop and environments

void GameManager::GoShop() {
  // The old content goes by position, so this must come before the shop is made the first child,
  // or the shop would be the one removed.
  Utils::DestroyChild(transform(), 0);
  if (shopTemplate) Instantiate(shopTemplate, &transform()).transform().SetAsFirstSibling();
  Show(deactiveObjects, false);
  isShop = true;
}

Routine GameManager::WaitForFader() {
  Utils::DestroyChild(transform(), 0);
  if (shopTemplate) Instantiate(shopTemplate, &transform()).transform().SetAsFirstSibling();
  co_await WaitForSeconds{1.0f};
  Show(deactiveObjects, false);
}

// Expects the shop to be the first child. It is destroyed before spawnInitialLevel, which puts the
// thrift shop in that same place.
void GameManager::OutShop() {
  Show(deactiveObjects, true);
  Utils::DestroyChild(transform(), 0);
  spawnInitialLevel();
  isShop = false;
}

void GameManager::turnThrift() {
  Utils::SetVisible(thriftShop, true);
  Utils::SetVisible(mainGameEnvironment, false);
  Utils::SetVisible(menuEnvironment, false);
}

// Green screen and menu environment are swapped as a pair, and OffGreenScreen brings the menu
// back. ShowPhotoModeEnvironment turns on the green screen without touching the menu.
void GameManager::OnGreenScreen() {
  Utils::SetVisible(greenScreen, true);
  Utils::SetVisible(menuEnvironment, false);
}

void GameManager::OffGreenScreen() {
  Utils::SetVisible(greenScreen, false);
  Utils::SetVisible(menuEnvironment, true);
}

// Clears the view for photos: the emoji canvas is disabled until spawnLevel enables it again, and
// comments are hidden before the green screen appears.
void GameManager::ShowPhotoModeEnvironment() {
  if (auto* emoji = EmojiCanvas::instance.get(); emoji && enabled()) emoji->SetEnabled(false);
  // Comments are reached in two ways, through the resize component's canvas and through the tag.
  // In both, the first child is hidden and the canvas object itself stays active.
  if (auto* resize = ResizeClothes::instance.get())
    if (GameObject* c = resize->commentsCanvas(); c && c->transform().childCount() > 0)
      c->transform().GetChild(0).gameObject().SetActive(false);
  if (GameObject* comments = GameObject::FindWithTag("Comments"))
    if (comments->transform().childCount() > 0) comments->transform().GetChild(0).gameObject().SetActive(false);
  Utils::SetVisible(greenScreen, true);
}

// ---------------------------------------------------------------------------------------------
// Overlays

void GameManager::OnFader() {
  if (Animator* f = fader.get()) {
    // FadeOut leaves the overlay inactive, and an animator on an inactive object does not play, so
    // it is activated before the trigger.
    f->gameObject().SetActive(true);
    f->SetTrigger("fadeIn");
  }
}

void GameManager::OffFader() {
  if (Animator* f = fader.get()) f->gameObject().SetActive(false);
}

// Going in needs no trigger, just the object made active. Going out sets the trigger and leaves
// three seconds for the animation before the object is hidden.
void GameManager::TriggerTransition(bool isIn) {
  Animator* t = transitionAnim.get();
  if (!t) return;
  if (isIn) {
    t->gameObject().SetActive(true);
    return;
  }
  t->SetTrigger("out");
  Invoke("DisableTransition", 3.0f, [this] { DisableTransition(); });
}

void GameManager::DisableTransition() {
  if (Animator* t = transitionAnim.get()) t->gameObject().SetActive(false);
}

void GameManager::SetStepUI(Transform* newStepUI) {
  // Passing null clears the reference.
  stepUI = newStepUI ? Ref<GameObject>(newStepUI->gameObject()) : Ref<GameObject>();
}

void GameManager::NextStep() {
  if (auto* steps = StepsManager::instance.get()) steps->NextStep();
}

// ---------------------------------------------------------------------------------------------
// Feedback, gauge and tutorials

void GameManager::TriggerFeedback(bool isCorrect, const std::string& color) {
  // The journal gets the colour when one is given, otherwise "green" or "red" from `isCorrect`. A
  // correct result with "yellow" is recorded as yellow.
  PlayJournal::Verdict(!color.empty() ? color : isCorrect ? "green" : "red");
  StartCoroutine(FeedbackRoutine(isCorrect, color));
}

// The colour is taken by value because a coroutine can outlive the caller's string. `isCorrect`
// chooses the badge picture and the colour chooses the zone, so true with "yellow" shows the
// positive badge over the yellow zone.
Routine GameManager::FeedbackRoutine(bool isCorrect, std::string color) {
  if (UIImage* image = feedbackImage.get()) image->sprite = isCorrect ? positiveFeedback : negativeFeedback;
  Utils::SetVisible(playerFeedback, false);
  Ref<GameObject> zone;
  if (!color.empty()) {
    zone = color == "green"    ? playerFeedback2_greenZone
           : color == "red"    ? playerFeedback2_redZone
           : color == "yellow" ? playerFeedback2_yellowZone
                               : playerFeedback2_whiteZone;
  } else {
    zone = isCorrect ? playerFeedback2_greenZone : playerFeedback2_redZone;
  }
  Utils::SetVisible(zone, false);
  // Hidden for one frame so the badge and zone animations restart when the same result repeats.
  co_await WaitForEndOfFrame{};
  Utils::SetVisible(zone, true);
  Utils::SetVisible(playerFeedback, true);
}

void GameManager::SetGlobalSliderSprite(int index) {
  UIImage* image = globalSliderImage.get();
  if (!image) return;
  // An index with no sprite is logged and the gauge keeps its current picture.
  if (index < 0 || index >= int(globalSliderSprites.size())) {
    Log("Gauge sprite " + std::to_string(index) + " does not exist");
    return;
  }
  image->sprite = globalSliderSprites[size_t(index)];
}

void GameManager::ShowTutorial(const std::string& tutorialName) {
  if (tutorialName == "resize") {
    // The flag lives in the manager and is not saved here, so a newly loaded scene starts with it
    // false and can show the tutorial again.
    if (resizeTutorialShown) return;
    resizeTutorialShown = true;
    Utils::SetVisible(tutorialResize, true);
  } else if (tutorialName == "flip") {
    flipTutorialShown = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Progress header

void GameManager::SetLevelHeader2() {
  // The header is filled from the unlock system's progress, so without one it is left untouched.
  // SpawnNewLevel passes the day to that system just before calling this.
  UnlockSystem* track = UnlockSystem::instance.get();
  if (!track) return;
  if (track->allIsUnlocked) Utils::SetVisible(levelTracker, false);
  // The progress is a percentage: 40 fills the bar to 0.4 and reads "40%". The text drops the
  // fraction, so 33.9 reads "33%".
  const float fill = track->fromTo_x / 100.0f;
  if (UIImage* bar = levelSlider.get()) bar->fillAmount = fill;
  if (Text* t = levelSliderText.get()) t->text = std::to_string(int(track->fromTo_x)) + "%";
  if (UIImage* icon = levelTrackerIcon.get()) icon->sprite = track->smallIconShadow;
  if (fill <= 0) Utils::SetVisible(toolNotif, true);
  if (Text* t = levelText.get()) t->text = "Day " + std::to_string(currentLevelIndex + 1);
  // Tools below this index count as won. The value 100 stands for every tool, which holds as long
  // as the parent has no more than 100 children.
  const int won = track->allIsUnlocked ? 100 : int(track->currentUnlockableIndex);
  if (GameObject* parent = unlockablesParent.get())
    for (int j = 0; j < parent->transform().childCount(); ++j) {
      Transform& u = parent->transform().GetChild(j);
      // The first child of an entry is shown while its tool is still to be won. With two won, it
      // is off for entries 0 and 1 and on from entry 2.
      if (u.childCount() > 0) u.GetChild(0).gameObject().SetActive(j >= won);
    }
}

void GameManager::SetLevelHeader() {
  // The index is negative until CheckLevel has run, and a negative remainder would make a bad
  // position for the bar below.
  const int day = std::max(currentLevelIndex, 0);
  const int r = day % 5;
  // Integer division finds the first day of the group of five. Day index 7 gives position 2 and
  // group start 5, so five texts read 6 to 10 and the bar takes its third value.
  const int g = day / 5 * 5;
  // Gifts are hidden first so that one lit by an earlier call does not stay on. If there is no
  // next unlock, they remain hidden.
  for (auto& gift : giftImages)
    if (UIImage* image = gift.get()) image->gameObject().SetActive(false);
  const UnlockInfo* next = UnlockSystem::instance ? UnlockSystem::instance->GetCurrentUnlockableInfo() : nullptr;
  for (size_t j = 0; j < levelTexts.size(); ++j) {
    if (Text* t = levelTexts[j].get()) t->text = std::to_string(g + int(j) + 1);
    // The unlock day counts from 0 and the text from 1. An unlock at index 8 in the group starting
    // at 5 lights gift 3, beside the text "9".
    if (next && next->levelIndexToUnlock == g + int(j) && j < giftImages.size())
      if (UIImage* image = giftImages[j].get()) image->gameObject().SetActive(true);
  }
  // A position with no configured value leaves the bar at its present fill.
  if (UIImage* bar = levelSlider.get())
    if (r < int(levelTrackerSliderValues.size())) bar->fillAmount = levelTrackerSliderValues[size_t(r)];
}

}  // namespace game
