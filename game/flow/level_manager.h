#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/economy/payout.h"

namespace engine {
class Animator;
class Texture;
}  // namespace engine

namespace game {

class StepsManager;
class Step;
class CharacterBuilder;
class ChangeOutfit;
class CustomStateTag;

// The per-level runtime on the level template's root: the level's settings and references, and
// the styling flags that turn into skipped sub-steps.
class LevelManager : public engine::Component {
 public:
  // The level runtime most recently created.
  static inline engine::Ref<LevelManager> instance;

  // Settings
  bool skipIntro = false;
  bool VIPLevel = false;
  bool showHandModel = false;
  bool showUpgradePanel = false;
  int coinsAfterWinning = kDefaultCoinsAfterWinning;
  std::vector<engine::Color> clotheColorChoices;
  engine::Ref<engine::GameObject> characterObject;
  engine::Ref<StepsManager> stepManagerScript;
  engine::Ref<CharacterBuilder> characterBuildingScript;
  engine::Ref<engine::Animator> headAnim, characterAnim;
  engine::Ref<ChangeOutfit> changeOutfit;
  std::vector<engine::Ref<CustomStateTag>> customTop, customBottom, customDress;
  engine::Ref<engine::GameObject> topBar, bottomBar, DressBar, HipBar, WaistBar, HairBar, AcceBar,
      ShoeBar;
  engine::Ref<engine::GameObject> hanger, resizer, introCanvas;
  engine::Ref<engine::GameObject> handModel;
  engine::Ref<engine::GameObject> globalSliderParent;
  std::shared_ptr<engine::Texture> targetPicture;
  std::vector<engine::Ref<engine::GameObject>> hangerSailor, clothesSailor;
  // The eight styling sub-steps: 0 top, 1 bottom, 2 dress, 3 waist belt, 4 hip belt, 5 shoe,
  // 6 hair, 7 accessories.
  std::vector<engine::Ref<Step>> custom;
  // The hands-on steps with their kind (hands_on.h), registered by the template.
  struct HandsOnStep {
    std::string kind;
    engine::Ref<Step> step;
  };
  std::vector<HandsOnStep> handsOn;

  // State set by the game manager at spawn.
  bool top = false, bottom = false, dress = false, waist = false, hip = false, shoe = false,
       hair = false, acce = false, isSailorMoon = false;
  bool unlockBelts = false, unlockAccessories = false, unlockHair = false;
  bool unlockCustom = false, unlockShoes = false;  // never set
  // The kinds of hands-on step the catalogue entry plays.
  std::vector<std::string> handsOnKinds;

  engine::GameObject* CharacterObject() const { return characterObject.get(); }
  engine::GameObject* HandModel() const { return handModel.get(); }
  engine::GameObject* GlobalSliderParent() const { return globalSliderParent.get(); }

  // Turns false styling flags into skipped sub-steps and hides their category buttons, then
  // skips the hands-on steps the entry does not play (SkipUnlistedHandsOn).
  void delaySkip();
  // Marks every registered hands-on step whose kind is not in handsOnKinds skipped.
  void SkipUnlistedHandsOn();
  void RegisterHandsOn(std::string kind, Step& step);
  // The kind `step` was registered under; empty for the steps that are not hands-on.
  std::string HandsOnKindOf(const Step* step) const;
  // Builds the character, starts the sequencer, hides the hand model unless it should show.
  void StartLevel();
  // Replays the day without saving.
  void Restart();

 protected:
  void Awake() override;

 private:
  void Skip(int index, engine::Ref<engine::GameObject>* button);
};

}  // namespace game
