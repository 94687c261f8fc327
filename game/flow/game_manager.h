#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/flow/level.h"

namespace engine {
class Animator;
class Material;
class Sprite;
class Text;
class UIImage;
}  // namespace engine

namespace game {

class CharacterBuilder;
class LevelManager;

// Owns the course of play for one load of the game scene (one day): reads saved progress, fills
// the rack from the catalogue, shows the thrift shop, spawns the chosen level from the level
// template, starts play after the intro and records completion. Its object is the parent of the
// current content (thrift shop, level or shop), always its first child.
class GameManager : public engine::Component {
 public:
  static inline engine::Ref<GameManager> instance;
  // Raised once after the first-launch money grant.
  static inline engine::Event<> UpdateBalance;

  // --- settings ---
  std::vector<Level> levels;
  std::vector<FleaMarket> fleaMarket{FleaMarket{}};
  FleaMarket defaultFlea;
  engine::Template thriftShopTemplate;
  engine::Template LevelTemplate;
  engine::Ref<LevelManager> levelForDebugging;
  engine::Template sessionChecker;
  int balance = 0;
  engine::Ref<engine::Text> balanceText;
  engine::Ref<engine::Animator> balanceAnim;
  engine::Ref<engine::GameObject> globalSlider, handModel, globalTarget, greenScreen;
  engine::Ref<engine::Animator> fader;
  engine::Ref<engine::Animator> transitionAnim;
  std::vector<engine::Ref<engine::GameObject>> objectsToDeactivateUponStart;
  engine::Ref<engine::GameObject> mainGameEnvironment, menuEnvironment, thriftShop;
  engine::Ref<engine::GameObject> levelTracker, avatarPanel, notif;
  // Progress header: the day, the bar toward the next tool and the tools already won.
  engine::Ref<engine::UIImage> levelSlider, levelTrackerIcon;
  engine::Ref<engine::Text> levelSliderText, levelText;
  engine::Ref<engine::GameObject> toolNotif, unlockablesParent;
  // The five-day variant: one text and one gift image per day of the group, and the bar's fill
  // for each position in the group.
  std::vector<engine::Ref<engine::Text>> levelTexts;
  std::vector<engine::Ref<engine::UIImage>> giftImages;
  std::vector<float> levelTrackerSliderValues;

  // Screens around a level.
  engine::Ref<engine::GameObject> character;             // child i = toggle of character i
  engine::Ref<engine::GameObject> characterGroupParent;  // toggles locked during a change
  engine::Template noAdsCanvas;
  engine::Template shopTemplate;
  std::vector<engine::Ref<engine::GameObject>> deactiveObjects;
  engine::Ref<engine::GameObject> playerFeedback;
  engine::Ref<engine::UIImage> feedbackImage;
  std::shared_ptr<engine::Sprite> positiveFeedback, negativeFeedback;
  engine::Ref<engine::GameObject> playerFeedback2_greenZone, playerFeedback2_redZone,
      playerFeedback2_yellowZone, playerFeedback2_whiteZone;
  engine::Ref<engine::UIImage> globalSliderImage;
  std::vector<std::shared_ptr<engine::Sprite>> globalSliderSprites;
  engine::Ref<engine::GameObject> tutorialResize, tutorialFlip;
  // Turns the catalogue's material names into the content's materials.
  std::function<std::shared_ptr<engine::Material>(const std::string&)> materialLibrary;

  // --- state ---
  // Day index; negative until read from the saved key.
  int currentLevelIndex = -1;
  int levelCount = 0;
  int photoCount = 0;
  int cloth1 = 0, cloth2 = 1, cloth3 = 2;
  bool firstTimeLoad = false;
  bool isVIP = false;
  std::string VIPName;
  bool isThereVIP = false;
  bool isStarted = false;
  engine::Ref<LevelManager> levelManagerScript;
  engine::Ref<CharacterBuilder> charBuilder;
  std::vector<engine::Ref<engine::GameObject>> clothes;
  engine::Ref<engine::GameObject> currentThriftShop;
  engine::Ref<engine::GameObject> stepUI;
  int numOfWrongAdjustments = 0;
  bool resizeTutorialShown = false, flipTutorialShown = false;
  bool isShop = false, isChanging = false, rotateBack = false, isRewarded = false,
       isUnlocked = false, shopBuy = false, isFlagged = false, isFinishChanging = true,
       isOnChangeCharacter = false, intro = false;

  int CurrentLevel() const { return currentLevelIndex; }
  engine::Text* BalanceText() const { return balanceText.get(); }
  engine::Animator* BalanceAnim() const { return balanceAnim.get(); }
  engine::GameObject* GlobalSlider() const { return globalSlider.get(); }
  engine::GameObject* HandModel() const { return handModel.get(); }
  engine::GameObject* GlobalTarget() const { return globalTarget.get(); }
  engine::GameObject* GreenScreen() const { return greenScreen.get(); }

  // Creates the thrift shop as the first child and dresses its rack.
  void spawnInitialLevel();
  // Shows the game environment and spawns catalogue entry `index` (the caller destroyed the
  // thrift shop just before).
  void spawnLevel(int index);
  // Creates and configures the level for catalogue entry `index`.
  void SpawnNewLevel(int index);
  // Advances the saved rack triple, starting over at 0, 1, 2 when the next triple would run past
  // the catalogue; the slot is not used.
  void moveLevels(int index);
  // Reports the mission start and runs the start sequence.
  void StartGame(bool skipIntro);
  // Records completion (one atomic change of the store) and reloads the game scene.
  void NextLevel();
  void RestartLevel();
  bool CheckIfLevelLooped() const;
  // Shows `notif` on the load right after the first finished level. Run at creation and again
  // by the thrift shop, whose screen carries the badge, when it sets `notif`.
  void ShowNotif();
  void CheckLevel();
  void unlockHair();
  void unlockAcce();
  void unlockBelts();
  void resetUnlock();
  void resetLevels();
  void ResetPlayerPrefLevel();

  // --- screens, character change, transitions and feedback ---
  // Switches the player's character (UI toggles and lock prompts); rewarded characters go
  // through a rewarded ad first.
  void changeCharacter(int index);
  // Ends a character change: removes the previous thrift shop, unlocks the toggles.
  void DestroyIntro();
  void ChangeCharacterOn();
  void ChangeCharacterOff();
  void ShowAvatarPage(bool show);
  void GoShop();
  // Swaps in the shop at once and hides the other screens a second later.
  engine::Routine WaitForFader();
  void OutShop();
  void turnThrift();
  void OnGreenScreen();
  void OffGreenScreen();
  void ShowPhotoModeEnvironment();
  void OnFader();
  void OffFader();
  void TriggerTransition(bool isIn);
  void DisableTransition();
  void introOn() { intro = true; }
  void introOff() { intro = false; }
  void SetStepUI(engine::Transform* newStepUI);
  void NextStep();
  // Shows the right/wrong badge; `color` ("green", "red", "yellow", anything else) picks the
  // gauge zone that lights, an empty one picks by `isCorrect`.
  void TriggerFeedback(bool isCorrect, const std::string& color = "");
  void SetGlobalSliderSprite(int index);
  void ShowTutorial(const std::string& tutorialName);
  // The progress header filled at every level spawn, and the five-day variant.
  void SetLevelHeader2();
  void SetLevelHeader();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FillRackSlot(int slot, int catalogueIndex);
  void ApplyToUnlock(int stage);
  void SetCharacterOnRecords(int character, bool includeRackHair);
  engine::Routine StartSequence(bool skipIntro);
  engine::Routine FeedbackRoutine(bool isCorrect, std::string color);
  void FinishCharacterChange(int index);
  void FadeOut();
  std::shared_ptr<engine::Material> ResolveMaterial(const std::string& name) const;
};

}  // namespace game
